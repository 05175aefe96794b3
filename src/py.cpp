/*
 * Exposes the parse-based analyses and the comment scanners to Python as a module of functions
 * whose results are instances of read-only result classes. Each function binds its arguments by
 * position or keyword, turns them into views of the caller's str or bytes, parses through
 * parse::parse under its allowance, runs one analysis under a parse::Work budget, and converts the
 * records into Python objects. Every entry point runs inside guarded, which turns PythonError,
 * ValueError and any other C++ exception into a pending Python exception and a NULL return. The
 * result classes and the panic exception type are made lazily and cached in globals, which init
 * binds to one interpreter and forget_interpreter clears when that interpreter finalizes.
 */
#include "py.h"

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "fingerprint.h"
#include "imports.h"
#include "parse.h"
#include "suppressions.h"

namespace py {

using parse::PythonError;
using parse::ValueError;

namespace {

// ---------------------------------------------------------------------------
// Owned references and failure plumbing

// Owns one reference. Borrowed references stay raw PyObject* and say so.
class Ref {
 public:
  Ref() = default;
  explicit Ref(PyObject* obj) : obj_(obj) {}
  ~Ref() { Py_XDECREF(obj_); }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  // The moved-from Ref is left empty, so its destructor releases nothing and the reference is
  // owned exactly once.
  Ref(Ref&& other) noexcept : obj_(std::exchange(other.obj_, nullptr)) {}
  Ref& operator=(Ref&& other) noexcept {
    // Without the self check, moving a Ref into itself would drop the reference and then keep the
    // freed pointer.
    if (this != &other) {
      Py_XDECREF(obj_);
      obj_ = std::exchange(other.obj_, nullptr);
    }
    return *this;
  }
  PyObject* get() const { return obj_; }
  // Hands the reference to the caller, as a function returning a new reference to Python or a call
  // that steals one needs.
  PyObject* release() { return std::exchange(obj_, nullptr); }
  explicit operator bool() const { return obj_ != nullptr; }

 private:
  PyObject* obj_ = nullptr;
};

// An interpreter call the code expects may fail: its exception goes to Python.
PyObject* check(PyObject* obj) {
  // A NULL result means the call set an exception; PythonError leaves it pending for guarded to
  // hand to Python.
  if (!obj) throw PythonError{};
  return obj;
}

// Any negative status counts as failure; zero and positive results, such as a true from a test
// call, pass.
void check(int status) {
  if (status < 0) throw PythonError{};
}

// An interpreter call that must not fail (object creation): a failure is internal.
PyObject* expect(PyObject* obj, const char* what) {
  if (!obj) {
    // The pending error is dropped because guarded turns InternalError into a panic, which
    // replaces it anyway.
    PyErr_Clear();
    throw registry::InternalError(std::string("could not create ") + what);
  }
  return obj;
}

// Made on first use; forgotten with the interpreter (see forget_interpreter).
PyObject* panic = nullptr;

PyObject* panic_exception() {
  // If creation fails, panic stays null and the next panic tries again; a made type keeps its
  // reference until the interpreter goes.
  if (!panic) {
    panic = PyErr_NewExceptionWithDoc(
        "velbrook_runtime.PanicException",
        "Raised when velbrook's internal code fails.\n\n"
        "Like SystemExit, it derives from BaseException rather than Exception,\n"
        "so that it propagates through the stack and can end the interpreter.",
        PyExc_BaseException, nullptr);
  }
  return panic;
}

// The last resort when turning a failure into a Python exception fails itself: nothing can report
// it to Python.
[[noreturn]] void abort_at_boundary() {
  std::fputs("uncaught panic at ffi boundary\n", stderr);
  std::fflush(stderr);
  std::abort();
}

void raise_panic(const char* where, const char* message) {
  // Clears any pending error first so that the panic replaces it; stderr gets at most 200
  // characters of the place and 700 of the message.
  PyErr_Clear();
  PySys_WriteStderr("velbrook: internal failure in %.200s: %.700s\n", where, message);
  PyObject* type = panic_exception();
  if (!type) abort_at_boundary();
  Ref text(PyUnicode_FromString(message));
  if (!text) abort_at_boundary();
  PyErr_SetObject(type, text.get());
}

// Raises the module's ValueError. A parse refused past its allowance also
// names that allowance in the exception's `allowance` attribute, which its
// text leaves out.
void raise_value_error(const char* where, const ValueError& e) {
  // The message was built from UTF-8 text only (keys come from str).
  Ref text(PyUnicode_DecodeUTF8(e.message.data(), static_cast<Py_ssize_t>(e.message.size()), nullptr));
  if (!text) return raise_panic(where, "could not create str");
  // Without an allowance, a plain ValueError from the text suffices; otherwise an instance is made
  // first so the attribute can be set on it.
  if (!e.allowance) return PyErr_SetObject(PyExc_ValueError, text.get());
  Ref error(PyObject_CallFunctionObjArgs(PyExc_ValueError, text.get(), nullptr));
  Ref allowance(PyUnicode_FromString(e.allowance));
  // Failing to make the error, the attribute's str or to set it turns into a panic rather than a
  // ValueError without its allowance.
  if (!error || !allowance || PyObject_SetAttrString(error.get(), "allowance", allowance.get()) < 0) {
    return raise_panic(where, "could not create ValueError");
  }
  PyErr_SetObject(PyExc_ValueError, error.get());
}

// The one place where C++ failures become Python exceptions. Every module
// function, getter, constructor slot and the init run through it.
template <class F>
PyObject* guarded(const char* where, F&& body) noexcept {
  // The outer try catches whatever the handlers throw themselves, since no exception may leave a
  // noexcept function called from C.
  try {
    try {
      return body();
    } catch (const PythonError&) {
      // PythonError promises a pending exception; without one, a SystemError keeps the NULL return
      // from reaching Python with no exception set.
      if (!PyErr_Occurred()) {
        PyErr_SetString(PyExc_SystemError, "attempted to fetch exception but none was set");
      }
    } catch (const ValueError& e) {
      raise_value_error(where, e);
    } catch (const std::exception& e) {
      raise_panic(where, e.what());
    } catch (...) {
      raise_panic(where, "unknown failure");
    }
  } catch (...) {
    abort_at_boundary();
  }
  // Reached after every handled failure, always with an exception pending.
  return nullptr;
}

// Error texts are assembled as Python strings, so that the caller's text in
// them (keywords, type names, exception texts) survives whole: NULs, lone
// surrogates and all.

Ref new_str(const char* text) { return Ref(expect(PyUnicode_FromString(text), "str")); }

// The str attribute of obj, or the fallback when it cannot be read as a str.
Ref str_attr(PyObject* obj, const char* attr, const char* fallback) {
  // A missing attribute, a failed read or a value that is not a str all give the fallback, with
  // the error cleared so no stale exception stays pending.
  Ref value(PyObject_GetAttrString(obj, attr));
  if (value && PyUnicode_Check(value.get())) return value;
  PyErr_Clear();
  return new_str(fallback);
}

Ref type_qualname(PyObject* obj) {
  // Reads the qualified name of the object's type, so an argument 1.5 yields "float".
  return str_attr(reinterpret_cast<PyObject*>(Py_TYPE(obj)), "__qualname__", "<failed to extract type name>");
}

Ref str_of(PyObject* obj) {
  // An object whose __str__ raises still gets a printable placeholder instead of failing the error
  // report.
  Ref text(PyObject_Str(obj));
  if (text) return text;
  PyErr_Clear();
  return new_str("<unprintable>");
}

// PyUnicode_FromFormat; caller text goes in through %U.
template <class... A>
Ref format(const char* pattern, A... args) {
  // The arguments go to PyUnicode_FromFormat as they are: each %U must receive a str object and
  // each %s UTF-8 text; a failure to build the str counts as internal.
  return Ref(expect(PyUnicode_FromFormat(pattern, args...), "str"));
}

template <class... A>
[[noreturn]] void type_error(const char* pattern, A... args) {
  // The formatted str is released after PyErr_SetObject has taken its own reference; the throw
  // leaves the TypeError pending for guarded.
  PyErr_SetObject(PyExc_TypeError, format(pattern, args...).get());
  throw PythonError{};
}

// ---------------------------------------------------------------------------
// Conversions to Python

PyObject* to_python(const std::string& text) {
  // The size is passed, so NULs inside the text are kept; text that is not valid UTF-8 fails the
  // decode and is reported as internal.
  return expect(PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size())), "str");
}
PyObject* to_python(std::uint64_t value) {
  return expect(PyLong_FromUnsignedLongLong(value), "int");
}
// Returns a new reference to True or False; it cannot fail.
PyObject* to_python(bool value) { return PyBool_FromLong(value); }

// Declared ahead so that the converters can call one another, as a vector of pairs holding
// optionals needs.
template <class T>
PyObject* to_python(const T& record)
  requires std::is_class_v<T>;
template <class T>
PyObject* to_python(const std::optional<T>& value);
template <class A, class B>
PyObject* to_python(const std::pair<A, B>& pair);
template <class... T>
PyObject* to_python(const std::tuple<T...>& tuple);
template <class T>
PyObject* to_python(const std::vector<T>& items);
template <class R>
PyObject* new_instance(R record);

template <class T>
PyObject* to_python(const std::optional<T>& value) {
  // Py_RETURN_NONE returns a new reference to None.
  if (!value) Py_RETURN_NONE;
  return to_python(*value);
}

template <class... T>
PyObject* to_python(const std::tuple<T...>& tuple) {
  // PyTuple_SetItem steals each converted item; the comma fold fills slots 0, 1, 2 in order, and
  // if a conversion throws, out releases the partial tuple.
  Ref out(expect(PyTuple_New(sizeof...(T)), "tuple"));
  Py_ssize_t i = 0;
  std::apply([&](const auto&... item) { (PyTuple_SetItem(out.get(), i++, to_python(item)), ...); }, tuple);
  return out.release();
}

template <class A, class B>
PyObject* to_python(const std::pair<A, B>& pair) {
  // The pair becomes a 2-tuple through references to its members, so they are not copied into the
  // tuple first.
  return to_python(std::tuple<const A&, const B&>(pair.first, pair.second));
}

template <class T>
PyObject* to_python(const T& record)
  requires std::is_class_v<T>
{
  // The non-template std::string overload and the more specialised templates for optional, pair,
  // tuple and vector win over this one, so only result records reach it, each copied into a new
  // instance.
  return new_instance(record);
}

template <class T>
PyObject* to_python(const std::vector<T>& items) {
  // PyList_SetItem steals each item; if a conversion throws, out releases the list with the items
  // set so far.
  Ref out(expect(PyList_New(static_cast<Py_ssize_t>(items.size())), "list"));
  for (std::size_t i = 0; i < items.size(); ++i) {
    PyList_SetItem(out.get(), static_cast<Py_ssize_t>(i), to_python(items[i]));
  }
  return out.release();
}

// A list of new instances that take the records over.
template <class R>
PyObject* records_to_list(std::vector<R>&& records) {
  // Each record is moved into its instance, leaving records holding moved-from values.
  Ref out(expect(PyList_New(static_cast<Py_ssize_t>(records.size())), "list"));
  for (std::size_t i = 0; i < records.size(); ++i) {
    PyList_SetItem(out.get(), static_cast<Py_ssize_t>(i), new_instance(std::move(records[i])));
  }
  return out.release();
}

// ---------------------------------------------------------------------------
// Result classes

// An instance is the object header followed by its record, which is
// constructed in place by new_instance and destroyed by dealloc.
template <class R>
constexpr std::size_t RECORD_OFFSET = (sizeof(PyObject) + alignof(R) - 1) / alignof(R) * alignof(R);

// The basic size of a result type: for a 16-byte header and a record of 48 bytes aligned to 8, the
// record starts at 16 and the size is 64.
template <class R>
constexpr int INSTANCE_SIZE = static_cast<int>(RECORD_OFFSET<R> + sizeof(R));

template <class R>
R* record_address(PyObject* self) {
  // The rounded offset is only aligned if the object itself is, and the object allocator
  // guarantees max_align_t alignment at most.
  static_assert(alignof(R) <= alignof(std::max_align_t), "the allocator aligns objects no further");
  return reinterpret_cast<R*>(reinterpret_cast<char*>(self) + RECORD_OFFSET<R>);
}

template <class R>
R& record_of(PyObject* self) {
  // The record was made by placement new in storage reached through a cast, so the pointer is
  // laundered before use.
  return *std::launder(record_address<R>(self));
}

// The order must match class_specs and the ClassOf specialisations; CLASS_COUNT sizes both arrays.
enum ClassIndex { LANGUAGE_INFO, CALL_EDGE, BASIC_BLOCK, FUNCTION_CFG, FINGERPRINT, SUPPRESSION, IGNORED_REGION, CLASS_COUNT };

// Created once per interpreter; forgotten with it (see forget_interpreter).
PyTypeObject* class_types[CLASS_COUNT] = {};

template <class R>
struct ClassOf;
// A record type with no specialisation here fails to compile wherever new_instance is used with
// it.
template <> struct ClassOf<PyLanguageInfo> { static constexpr ClassIndex index = LANGUAGE_INFO; };
template <> struct ClassOf<PyCallEdge> { static constexpr ClassIndex index = CALL_EDGE; };
template <> struct ClassOf<PyBasicBlock> { static constexpr ClassIndex index = BASIC_BLOCK; };
template <> struct ClassOf<PyFunctionCfg> { static constexpr ClassIndex index = FUNCTION_CFG; };
template <> struct ClassOf<PyFingerprint> { static constexpr ClassIndex index = FINGERPRINT; };
template <> struct ClassOf<PySuppression> { static constexpr ClassIndex index = SUPPRESSION; };
template <> struct ClassOf<PyIgnoredRegion> { static constexpr ClassIndex index = IGNORED_REGION; };

template <class R>
PyObject* new_instance(R record) {
  // Filled by class_type during init; an empty slot means the module was never set up in this
  // interpreter.
  PyTypeObject* type = class_types[ClassOf<R>::index];
  if (!type) throw registry::InternalError("result class used before the module was initialised");
  // Uses the type's allocation slot when it has one, otherwise the generic allocator, which
  // zero-fills the object.
  auto alloc = reinterpret_cast<allocfunc>(PyType_GetSlot(type, Py_tp_alloc));
  Ref obj(expect(alloc ? alloc(type, 0) : PyType_GenericAlloc(type, 0), "result object"));
  // Nothing may fail between allocation and construction: dealloc destroys a record.
  static_assert(std::is_nothrow_move_constructible_v<R>);
  // The record is moved in only after allocation succeeds; since the move cannot throw, obj never
  // frees an object whose record dealloc would destroy unmade.
  new (record_address<R>(obj.get())) R(std::move(record));
  return obj.release();
}

template <class R>
void dealloc(PyObject* self) {
  // Destroys the record before the memory is freed through the type's tp_free, then drops the
  // reference that each instance of a heap type holds to its type.
  std::destroy_at(&record_of<R>(self));
  PyTypeObject* type = Py_TYPE(self);
  auto free_slot = reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free));
  free_slot(self);
  Py_DECREF(reinterpret_cast<PyObject*>(type));
}

PyObject* no_constructor(PyTypeObject* type, PyObject*, PyObject*) {
  // Every result type uses this as its new slot, so Python code calling a class gets "No
  // constructor defined for CallEdge" and instances only come from new_instance.
  return guarded("constructor", [&]() -> PyObject* {
    Ref name = str_attr(reinterpret_cast<PyObject*>(type), "__name__", "<unknown>");
    type_error("No constructor defined for %U", name.get());
  });
}

template <class R, auto Member>
PyObject* getter(PyObject* self, void*) {
  // Builds a fresh Python object on every read, so reading a vector member twice gives two
  // distinct lists.
  return guarded("attribute getter", [&] { return to_python(record_of<R>(self).*Member); });
}

template <class R, auto Member>
constexpr PyGetSetDef attribute(const char* name) {
  // No setter is given, so each attribute is read-only.
  return {name, getter<R, Member>, nullptr, "", nullptr};
}

// Each table ends with an all-zero entry, which marks its end for the interpreter.
PyGetSetDef language_info_attrs[] = {
    attribute<PyLanguageInfo, &PyLanguageInfo::name>("name"),
    attribute<PyLanguageInfo, &PyLanguageInfo::key>("key"),
    attribute<PyLanguageInfo, &PyLanguageInfo::extensions>("extensions"),
    attribute<PyLanguageInfo, &PyLanguageInfo::explicit_only>("explicit_only"),
    {}};
PyGetSetDef call_edge_attrs[] = {
    attribute<PyCallEdge, &PyCallEdge::caller>("caller"),
    attribute<PyCallEdge, &PyCallEdge::callee>("callee"),
    attribute<PyCallEdge, &PyCallEdge::is_external>("is_external"),
    {}};
PyGetSetDef basic_block_attrs[] = {
    attribute<PyBasicBlock, &PyBasicBlock::id>("id"),
    attribute<PyBasicBlock, &PyBasicBlock::statements>("statements"),
    attribute<PyBasicBlock, &PyBasicBlock::byte_range>("byte_range"),
    attribute<PyBasicBlock, &PyBasicBlock::condition_range>("condition_range"),
    {}};
PyGetSetDef function_cfg_attrs[] = {
    attribute<PyFunctionCfg, &PyFunctionCfg::blocks>("blocks"),
    attribute<PyFunctionCfg, &PyFunctionCfg::edges>("edges"),
    attribute<PyFunctionCfg, &PyFunctionCfg::entry>("entry"),
    attribute<PyFunctionCfg, &PyFunctionCfg::exits>("exits"),
    {}};
PyGetSetDef fingerprint_attrs[] = {
    attribute<PyFingerprint, &PyFingerprint::name>("name"),
    attribute<PyFingerprint, &PyFingerprint::kind>("kind"),
    attribute<PyFingerprint, &PyFingerprint::hash>("hash"),
    attribute<PyFingerprint, &PyFingerprint::node_count>("node_count"),
    attribute<PyFingerprint, &PyFingerprint::start_byte>("start_byte"),
    attribute<PyFingerprint, &PyFingerprint::end_byte>("end_byte"),
    attribute<PyFingerprint, &PyFingerprint::start_line>("start_line"),
    attribute<PyFingerprint, &PyFingerprint::end_line>("end_line"),
    {}};
PyGetSetDef suppression_attrs[] = {
    attribute<PySuppression, &PySuppression::comment_line>("comment_line"),
    attribute<PySuppression, &PySuppression::target_line>("target_line"),
    attribute<PySuppression, &PySuppression::tool>("tool"),
    attribute<PySuppression, &PySuppression::rule>("rule"),
    {}};
PyGetSetDef ignored_region_attrs[] = {
    attribute<PyIgnoredRegion, &PyIgnoredRegion::byte_range>("byte_range"),
    attribute<PyIgnoredRegion, &PyIgnoredRegion::line_range>("line_range"),
    attribute<PyIgnoredRegion, &PyIgnoredRegion::tools>("tools"),
    {}};

struct ClassSpec {
  const char* name;       // class name
  // The part before the last dot becomes the class's __module__, so each class reports builtins as
  // its module.
  const char* spec_name;  // "builtins." + class name
  PyGetSetDef* attrs;
  // INSTANCE_SIZE of the record type, which leaves room for the record after the header.
  int basicsize;
  destructor dealloc;
};

template <class R>
constexpr ClassSpec class_spec(const char* name, const char* spec_name, PyGetSetDef* attrs) {
  // Ties the size and the dealloc to the same record type, so the two cannot disagree.
  return {name, spec_name, attrs, INSTANCE_SIZE<R>, dealloc<R>};
}

// Indexed by ClassIndex, so entries stay in its order.
const ClassSpec class_specs[CLASS_COUNT] = {
    class_spec<PyLanguageInfo>("LanguageInfo", "builtins.LanguageInfo", language_info_attrs),
    class_spec<PyCallEdge>("CallEdge", "builtins.CallEdge", call_edge_attrs),
    class_spec<PyBasicBlock>("BasicBlock", "builtins.BasicBlock", basic_block_attrs),
    class_spec<PyFunctionCfg>("FunctionCfg", "builtins.FunctionCfg", function_cfg_attrs),
    class_spec<PyFingerprint>("Fingerprint", "builtins.Fingerprint", fingerprint_attrs),
    class_spec<PySuppression>("Suppression", "builtins.Suppression", suppression_attrs),
    class_spec<PyIgnoredRegion>("IgnoredRegion", "builtins.IgnoredRegion", ignored_region_attrs),
};

PyTypeObject* class_type(ClassIndex index) {
  // A second call in the same interpreter returns the cached type instead of making another.
  if (class_types[index]) return class_types[index];
  const ClassSpec& spec = class_specs[index];
  // The list ends with a zero slot, which PyType_FromSpec requires.
  PyType_Slot slots[] = {
      {Py_tp_new, reinterpret_cast<void*>(no_constructor)},
      {Py_tp_dealloc, reinterpret_cast<void*>(spec.dealloc)},
      {Py_tp_getset, spec.attrs},
      {0, nullptr},
  };
  // Immutable: replacing __new__ would let Python make instances whose record
  // was never constructed, and dealloc destroys it all the same.
  PyType_Spec type_spec = {spec.spec_name, spec.basicsize, 0, Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE, slots};
  PyObject* type = PyType_FromSpec(&type_spec);
  if (!type) {
    PyObject *cause_type, *cause, *cause_tb;
    // On failure the original exception becomes the __cause__ of a RuntimeError naming the class.
    PyErr_Fetch(&cause_type, &cause, &cause_tb);
    PyErr_NormalizeException(&cause_type, &cause, &cause_tb);
    std::string message = std::string("An error occurred while initializing class ") + spec.name;
    Ref error(PyObject_CallFunction(PyExc_RuntimeError, "s", message.c_str()));
    if (error && cause) {
      // The traceback fetched separately is put back on the normalized cause before it is
      // attached.
      if (cause_tb) PyException_SetTraceback(cause, cause_tb);
      PyException_SetCause(error.get(), cause);
      // PyException_SetCause steals the reference, so the local is cleared to avoid releasing it
      // twice.
      cause = nullptr;
    }
    Py_XDECREF(cause_type);
    Py_XDECREF(cause);
    Py_XDECREF(cause_tb);
    // If making the RuntimeError failed, that failure's own exception is already pending.
    if (error) PyErr_SetObject(PyExc_RuntimeError, error.get());
    throw PythonError{};
  }
  // The new reference from PyType_FromSpec stays in the cache until forget_interpreter clears it.
  class_types[index] = reinterpret_cast<PyTypeObject*>(type);
  return class_types[index];
}

// ---------------------------------------------------------------------------
// Argument extraction

struct Signature {
  const char* name;  // the function's Python name
  // Parameter names in positional order; they also serve as the keyword names.
  std::vector<const char*> params;
};

// Joins names the way the interpreter's messages do: {a} gives 'a', {a, b} gives 'a' and 'b', and
// {a, b, c} gives 'a', 'b', and 'c'.
std::string quoted_list(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) {
      if (names.size() > 2) out += ",";
      out += (i + 1 == names.size()) ? " and " : " ";
    }
    out += "'" + names[i] + "'";
  }
  return out;
}

// Places positional and keyword arguments into the parameter slots.
// The slots hold borrowed references.
std::vector<PyObject*> bind_arguments(const Signature& sig, PyObject* args, PyObject* kwargs) {
  const std::size_t n = sig.params.size();
  std::vector<PyObject*> slots(n, nullptr);
  const auto given = static_cast<std::size_t>(PyTuple_Size(args));
  // Positionals fill slots first; any beyond the parameters are ignored here and reported just
  // below.
  for (std::size_t i = 0; i < given && i < n; ++i) slots[i] = PyTuple_GetItem(args, static_cast<Py_ssize_t>(i));
  if (given > n) {
    type_error("%s() takes %zu positional arguments but %zu %s given", sig.name, n, given,
               given == 1 ? "was" : "were");
  }
  if (kwargs) {
    Py_ssize_t pos = 0;
    PyObject *key, *value;  // borrowed
    while (PyDict_Next(kwargs, &pos, &key, &value)) {
      Py_ssize_t size = 0;
      // A key that is not a str, or cannot be encoded, gets no text and ends as an unexpected
      // keyword argument.
      const char* text = PyUnicode_Check(key) ? PyUnicode_AsUTF8AndSize(key, &size) : nullptr;
      if (!text) PyErr_Clear();
      std::size_t slot = n;
      // A linear search over the parameters, which number at most three here.
      for (std::size_t i = 0; text && i < n; ++i) {
        if (std::string_view(sig.params[i]) == std::string_view(text, static_cast<std::size_t>(size))) slot = i;
      }
      if (slot == n) type_error("%s() got an unexpected keyword argument '%U'", sig.name, str_of(key).get());
      // A keyword naming a slot already filled by position or by another keyword is refused.
      if (slots[slot]) type_error("%s() got multiple values for argument '%s'", sig.name, sig.params[slot]);
      slots[slot] = value;
    }
  }
  // Missing arguments are only possible with fewer positionals than parameters; all are listed at
  // once, as in "missing 2 required positional arguments: 'source' and 'min_nodes'".
  if (given < n) {
    std::vector<std::string> missing;
    for (std::size_t i = 0; i < n; ++i) {
      if (!slots[i]) missing.emplace_back(sig.params[i]);
    }
    if (!missing.empty()) {
      type_error("%s() missing %zu required positional %s: %s", sig.name, missing.size(),
                 missing.size() == 1 ? "argument" : "arguments", quoted_list(missing).c_str());
    }
  }
  // The borrowed slots stay valid for the call, since the args tuple and kwargs dict hold them.
  return slots;
}

[[noreturn]] void conversion_error(const char* param, PyObject* value, const char* target) {
  type_error("argument '%s': '%U' object cannot be converted to '%s'", param, type_qualname(value).get(), target);
}

std::string_view text_arg(const char* param, PyObject* value) {
  // The returned view points into the str's cached UTF-8 and lives as long as the str; a str
  // holding lone surrogates fails to encode and raises.
  if (!PyUnicode_Check(value)) conversion_error(param, value, "PyString");
  Py_ssize_t size = 0;
  const char* text = PyUnicode_AsUTF8AndSize(value, &size);
  if (!text) throw PythonError{};
  return {text, static_cast<std::size_t>(size)};
}

std::string_view bytes_arg(const char* param, PyObject* value) {
  // PyBytes_Check accepts bytes and its subclasses; bytearray and memoryview are refused.
  if (!PyBytes_Check(value)) conversion_error(param, value, "PyBytes");
  char* data = nullptr;
  Py_ssize_t size = 0;
  check(PyBytes_AsStringAndSize(value, &data, &size));
  return {data, static_cast<std::size_t>(size)};
}

// Replaces a pending TypeError by one that names the argument; keeps its cause.
[[noreturn]] void rename_type_error(const char* param) {
  // Only a TypeError is renamed; other errors, such as the OverflowError of a negative or too
  // large int, pass unchanged.
  if (!PyErr_ExceptionMatches(PyExc_TypeError)) throw PythonError{};
  PyObject *type, *value, *tb;
  PyErr_Fetch(&type, &value, &tb);
  PyErr_NormalizeException(&type, &value, &tb);
  Ref owned_type(type), owned_value(value), owned_tb(tb);
  // The exact check leaves subclasses of TypeError, which ExceptionMatches also accepted, as they
  // were.
  if (!value || type != PyExc_TypeError) {
    PyErr_Restore(owned_type.release(), owned_value.release(), owned_tb.release());
    throw PythonError{};
  }
  // Gives messages such as "argument 'min_nodes': 'str' object cannot be interpreted as an
  // integer".
  Ref message = format("argument '%s': %U", param, str_of(value).get());
  Ref error(check(PyObject_CallFunctionObjArgs(PyExc_TypeError, message.get(), nullptr)));
  // PyException_GetCause returns a new reference, which PyException_SetCause takes over.
  if (PyObject* cause = PyException_GetCause(value)) PyException_SetCause(error.get(), cause);
  PyErr_SetObject(PyExc_TypeError, error.get());
  throw PythonError{};
}

std::uint64_t u64_arg(const char* param, PyObject* value) {
  Ref index;
  // Objects other than int go through __index__, so any type that defines it is accepted and a
  // float raises TypeError.
  if (!PyLong_Check(value)) {
    index = Ref(PyNumber_Index(value));
    if (!index) rename_type_error(param);
    value = index.get();
  }
  unsigned long long result = PyLong_AsUnsignedLongLong(value);
  // All ones is both a valid result and the error marker, so only a pending exception tells them
  // apart.
  if (result == static_cast<unsigned long long>(-1) && PyErr_Occurred()) rename_type_error(param);
  return result;
}

}  // namespace

// Searches the registry rows in order and returns the first row's mode whose key matches; an
// unknown key raises the same ValueError text as a parse does.
registry::SlocMode sloc_mode_for_key(std::string_view key) {
  for (const registry::LanguageInfo& row : registry::languages()) {
    if (row.key.size() == key.size() && row.key == key) return row.sloc_mode;
  }
  throw ValueError("unknown language key: " + std::string(key));
}

namespace {

// ---------------------------------------------------------------------------
// Module functions

PyObject* languages(PyObject*, PyObject*) {
  // Each row's views are copied into owned strings, which the result instances keep.
  return guarded("languages", [] {
    std::vector<PyLanguageInfo> records;
    for (const registry::LanguageInfo& row : registry::languages()) {
      PyLanguageInfo info{std::string(row.name), std::string(row.key), {}, {}};
      for (std::string_view ext : row.extensions) info.extensions.emplace_back(ext);
      for (std::string_view ext : row.explicit_only) info.explicit_only.emplace_back(ext);
      records.push_back(std::move(info));
    }
    return records_to_list(std::move(records));
  });
}

PyObject* supported_languages_report(PyObject*, PyObject*) {
  return guarded("supported_languages_report", [] { return to_python(registry::supported_languages_report()); });
}

// One signature per keyword-taking function; its name also names the allowance in a refusal's
// message.
const Signature CALL_EDGES_ARGS{"call_edges", {"language_key", "source"}};
const Signature IMPORT_SOURCES_ARGS{"import_sources", {"language_key", "source"}};
const Signature FUNCTION_CFG_ARGS{"function_cfg", {"language_key", "source", "function_name"}};
const Signature FUNCTION_FINGERPRINTS_ARGS{"function_fingerprints", {"language_key", "source", "min_nodes"}};
const Signature SUPPRESSIONS_ARGS{"suppressions", {"language_key", "source"}};
const Signature IGNORED_REGIONS_ARGS{"ignored_regions", {"language_key", "source"}};

PyObject* call_edges(PyObject*, PyObject* args, PyObject* kwargs) {
  return guarded("call_edges", [&] {
    auto slots = bind_arguments(CALL_EDGES_ARGS, args, kwargs);
    std::string_view key = text_arg("language_key", slots[0]);
    std::string_view source = text_arg("source", slots[1]);
    // The default Signals::Checked lets a long parse run signal handlers, so Ctrl-C can interrupt
    // it with PythonError.
    query::Tree tree = parse::parse(key, source);
    // The budget scales with the source's bytes, so a larger source gets a larger allowance of
    // analysis steps.
    parse::Work work(CALL_EDGES_ARGS.name, source.size());
    std::vector<PyCallEdge> edges = calls::call_edges(tree.root(), source, work);
    tree.reset();
    return records_to_list(std::move(edges));
  });
}

PyObject* import_sources(PyObject*, PyObject* args, PyObject* kwargs) {
  return guarded("import_sources", [&] {
    auto slots = bind_arguments(IMPORT_SOURCES_ARGS, args, kwargs);
    std::string_view key = text_arg("language_key", slots[0]);
    // Unlike the other analyses, this one takes its source as bytes.
    std::string_view source = bytes_arg("source", slots[1]);
    query::Tree tree = parse::parse(key, source);
    parse::Work work(IMPORT_SOURCES_ARGS.name, source.size());
    std::vector<std::string> found;
    imports::walk(tree.root(), source, key, found, work);
    tree.reset();
    return to_python(found);
  });
}

PyFunctionCfg to_record(cfg::FunctionCfg&& graph) {
  PyFunctionCfg out{std::move(graph.blocks), {}, graph.entry, std::move(graph.exits)};
  out.edges.reserve(graph.edges.size());
  for (const cfg::Edge& edge : graph.edges) {
    // EDGE_LABELS.at throws std::out_of_range for a kind outside the table, which guarded reports
    // as a panic.
    out.edges.emplace_back(edge.from, edge.to, std::string(cfg::EDGE_LABELS.at(static_cast<std::size_t>(edge.kind))));
  }
  return out;
}

PyObject* function_cfg(PyObject*, PyObject* args, PyObject* kwargs) {
  return guarded("function_cfg", [&]() -> PyObject* {
    auto slots = bind_arguments(FUNCTION_CFG_ARGS, args, kwargs);
    std::string_view key = text_arg("language_key", slots[0]);
    std::string_view source = text_arg("source", slots[1]);
    std::string_view name = text_arg("function_name", slots[2]);
    query::Tree tree = parse::parse(key, source);
    parse::Work work(FUNCTION_CFG_ARGS.name, source.size());
    std::optional<PyFunctionCfg> record;
    // No graph from the analysis yields None rather than an instance.
    if (std::optional<cfg::FunctionCfg> graph = cfg::function_cfg(tree.root(), source, name, key, work)) {
      record = to_record(std::move(*graph));
    }
    tree.reset();
    if (!record) Py_RETURN_NONE;
    return new_instance(std::move(*record));
  });
}

PyObject* function_fingerprints(PyObject*, PyObject* args, PyObject* kwargs) {
  return guarded("function_fingerprints", [&] {
    auto slots = bind_arguments(FUNCTION_FINGERPRINTS_ARGS, args, kwargs);
    std::string_view key = text_arg("language_key", slots[0]);
    std::string_view source = text_arg("source", slots[1]);
    // The count is converted before parsing, so a bad argument fails without the cost of a parse.
    std::uint64_t min_nodes = u64_arg("min_nodes", slots[2]);
    query::Tree tree = parse::parse(key, source);
    parse::Work work(FUNCTION_FINGERPRINTS_ARGS.name, source.size());
    std::vector<fingerprint::Fingerprint> found =
        fingerprint::function_fingerprints(tree.root(), source, min_nodes, work);
    std::vector<PyFingerprint> records;
    records.reserve(found.size());
    for (fingerprint::Fingerprint& fp : found) {
      records.push_back({std::move(fp.name), std::string(fp.kind), fp.hash, fp.node_count, fp.start_byte,
                         fp.end_byte, fp.start_line, fp.end_line});
    }
    tree.reset();
    return records_to_list(std::move(records));
  });
}

PyObject* suppressions(PyObject*, PyObject* args, PyObject* kwargs) {
  return guarded("suppressions", [&] {
    auto slots = bind_arguments(SUPPRESSIONS_ARGS, args, kwargs);
    std::string_view key = text_arg("language_key", slots[0]);
    std::string_view source = text_arg("source", slots[1]);
    // These scanners work on the text alone with the key's mode and never parse.
    registry::SlocMode mode = sloc_mode_for_key(key);
    std::vector<suppressions::Suppression> found = suppressions::suppressions(source, mode);
    std::vector<PySuppression> records;
    records.reserve(found.size());
    for (suppressions::Suppression& s : found) {
      records.push_back({s.comment_line, s.target_line, std::move(s.tool), std::move(s.rule)});
    }
    return records_to_list(std::move(records));
  });
}

PyObject* ignored_regions(PyObject*, PyObject* args, PyObject* kwargs) {
  return guarded("ignored_regions", [&] {
    auto slots = bind_arguments(IGNORED_REGIONS_ARGS, args, kwargs);
    std::string_view key = text_arg("language_key", slots[0]);
    std::string_view source = text_arg("source", slots[1]);
    registry::SlocMode mode = sloc_mode_for_key(key);
    return records_to_list(regions::ignored_regions(source, mode));
  });
}

PyCFunction keywords(PyCFunctionWithKeywords f) {
  // Casting through a pointer to a function of no arguments avoids warnings about casting between
  // unrelated function types; METH_KEYWORDS tells the interpreter the real signature.
  return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(f));
}

// Not passed to module_def: velbrook walks it by range, so it needs no terminating entry.
PyMethodDef methods[] = {
    {"languages", languages, METH_NOARGS,
     "languages()\n--\n\n"
     "The languages compiled into this build, which reflect the build-tool\n"
     "features the package was built with."},
    {"supported_languages_report", supported_languages_report, METH_NOARGS,
     "supported_languages_report()\n--\n\n"
     "Human-readable language summary, for `--supported-languages`-style flags."},
    {"call_edges", keywords(call_edges), METH_VARARGS | METH_KEYWORDS,
     "call_edges(language_key, source)\n--\n\n"
     "Call-graph edges for every named function/macro in `source`, parsed as\n"
     "`language_key`."},
    {"import_sources", keywords(import_sources), METH_VARARGS | METH_KEYWORDS,
     "import_sources(language_key, source)\n--\n\n"
     "Import/use-statement sources in `source`, for Ce/Ca coupling metrics."},
    {"function_cfg", keywords(function_cfg), METH_VARARGS | METH_KEYWORDS,
     "function_cfg(language_key, source, function_name)\n--\n\n"
     "Control-flow graph for the first function named `function_name` found in\n"
     "`source`. Returns `None` if the language isn't modeled by `build_function_cfg`\n"
     "(only `c`, `cpp`, `rust` today) or no matching function is found."},
    {"function_fingerprints", keywords(function_fingerprints), METH_VARARGS | METH_KEYWORDS,
     "function_fingerprints(language_key, source, min_nodes)\n--\n\n"
     "Structural fingerprints for every function-like subtree in `source`,\n"
     "ignoring identifier/literal text (Type-2 clone detection)."},
    {"suppressions", keywords(suppressions), METH_VARARGS | METH_KEYWORDS,
     "suppressions(language_key, source)\n--\n\n"
     "`tools:suppress TOOL:RULE` single-line suppression comments in `source`."},
    {"ignored_regions", keywords(ignored_regions), METH_VARARGS | METH_KEYWORDS,
     "ignored_regions(language_key, source)\n--\n\n"
     "`tools:off` / `tools:on` ignored regions in `source`."},
};

// ---------------------------------------------------------------------------
// Module frame

PyModuleDef module_def = {PyModuleDef_HEAD_INIT, "velbrook", "", 0, nullptr, nullptr, nullptr, nullptr, nullptr};

// The bound interpreter's id, or -1 while none is bound; compare_exchange_strong lets only the
// first importer bind.
std::atomic<std::int64_t> bound_interpreter{-1};
// Holds its own reference, so a repeated import in the bound interpreter gets the same module.
PyObject* module_cell = nullptr;  // the module built for the bound interpreter

// Run by Py_FinalizeEx once the interpreter is gone, so that a later one
// builds the module afresh. Its objects went with it: nothing is released.
void forget_interpreter() {
  // Clears each cache along with the binding, so the next interpreter neither reuses dead objects
  // nor is refused.
  module_cell = nullptr;
  std::fill(std::begin(class_types), std::end(class_types), nullptr);
  panic = nullptr;
  bound_interpreter.store(-1, std::memory_order_release);
}

// Appends name to the module's __all__ (created when missing), then sets it.
void add_to_module(PyObject* module, const char* name, PyObject* value /* borrowed */) {
  Ref all(PyObject_GetAttrString(module, "__all__"));
  if (!all) {
    // Only a missing attribute makes a new __all__; any other failure to read it propagates.
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw PythonError{};
    PyErr_Clear();
    all = Ref(expect(PyList_New(0), "__all__"));
    check(PyObject_SetAttrString(module, "__all__", all.get()));
  } else if (!PyList_Check(all.get())) {
    // An existing __all__ that is not a list is refused rather than replaced.
    type_error("'%U' object cannot be converted to 'PyList'", type_qualname(all.get()).get());
  }
  Ref text(expect(PyUnicode_FromString(name), "str"));
  if (PyList_Append(all.get(), text.get()) < 0) {
    PyErr_Clear();
    throw registry::InternalError("could not append __name__ to __all__");
  }
  // The module takes its own reference; value stays borrowed from the caller.
  check(PyObject_SetAttrString(module, name, value));
}

void velbrook(PyObject* module) {
  // The classes are added before the functions, so __all__ lists them first.
  for (int i = 0; i < CLASS_COUNT; ++i) {
    PyTypeObject* type = class_type(static_cast<ClassIndex>(i));
    add_to_module(module, class_specs[i].name, reinterpret_cast<PyObject*>(type));
  }
  Ref module_name(check(PyModule_GetNameObject(module)));
  for (PyMethodDef& def : methods) {
    // Binds the module as each function's self and sets its __module__ to the module's name.
    Ref function(check(PyCMethod_New(&def, module, module_name.get(), nullptr)));
    // The exported name is read back from the function object, so it always matches the function's
    // own __name__.
    Ref name(check(PyObject_GetAttrString(function.get(), "__name__")));
    if (!PyUnicode_Check(name.get())) throw registry::InternalError("function __name__ is not a str");
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(name.get(), &size);
    if (!text) throw PythonError{};
    add_to_module(module, std::string(text, static_cast<std::size_t>(size)).c_str(), function.get());
  }
}

PyObject* init() {
  PyInterpreterState* interp = PyInterpreterState_Get();
  std::int64_t id = PyInterpreterState_GetID(interp);
  if (id == -1) throw PythonError{};
  std::int64_t expected = -1;
  // The first import in the process binds its interpreter; a later import from the same
  // interpreter passes, and one from any other interpreter is refused.
  if (bound_interpreter.compare_exchange_strong(expected, id, std::memory_order_acq_rel)) {
    // Py_FinalizeEx pops each function it runs, so each binding registers anew.
    if (Py_AtExit(forget_interpreter) < 0) {
      // The binding is undone so that a later import may try again.
      bound_interpreter.store(-1, std::memory_order_release);
      PyErr_SetString(PyExc_ImportError, "velbrook could not register its exit function (Py_AtExit)");
      throw PythonError{};
    }
  } else if (expected != id) {
    PyErr_SetString(PyExc_ImportError,
                    "velbrook does not support sub-interpreters; it can be imported by one interpreter per "
                    "process only. See https://docs.python.org/3/c-api/init.html#sub-interpreter-support "
                    "for details.");
    throw PythonError{};
  }
  // A repeat import, such as after the module was removed from sys.modules, returns the cached
  // module with a new reference.
  if (module_cell) {
    Py_INCREF(module_cell);
    return module_cell;
  }
  Ref module(check(PyModule_Create2(&module_def, 3)));
  velbrook(module.get());
  // The cache and the caller each end up with one reference to the new module.
  module_cell = module.get();
  Py_INCREF(module_cell);
  return module.release();
}

}  // namespace

}  // namespace py

extern "C" __attribute__((visibility("default"))) PyObject* PyInit_velbrook(void) {
  // The interpreter calls this on import; guarded turns any failure of init into a NULL return
  // with an exception pending.
  return py::guarded("PyInit_velbrook", py::init);
}

#if defined(__GLIBCXX__) && _GLIBCXX_RELEASE >= 11
// GCC 11 and later call this from std::allocator's size checks, and libstdc++
// exports it only since GCC 11 (GLIBCXX_3.4.29): that one reference would
// make the wheel manylinux_2_34. With a definition of our own, the newest
// version the module needs is GLIBCXX_3.4.21 (manylinux_2_24). The header
// declares it with default visibility, which a redeclaration cannot change;
// the version script keeps it inside the module.
namespace std {
// Throws the same standard exception as the library's own definition.
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
}  // namespace std
#endif
