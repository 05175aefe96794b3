// Runs of comment lines at places where a statement may go on past the line
// end: after each line end the scanner looks at the first token past the
// comments that follow.
import { fetch } from './net'

export function load(url) {
  return fetch(url)
    .then((r) => r.json())
    // .then((x) => log(x, 0))
    // .then((x) => log(x, 1))
    // .then((x) => log(x, 2))
    // .then((x) => log(x, 3))
    // .then((x) => log(x, 4))
    // .then((x) => log(x, 5))
    // .then((x) => log(x, 6))
    // .then((x) => log(x, 7))
    // .then((x) => log(x, 8))
    // .then((x) => log(x, 9))
    // .then((x) => log(x, 10))
    // .then((x) => log(x, 11))
    // .then((x) => log(x, 12))
    // .then((x) => log(x, 13))
    // .then((x) => log(x, 14))
    // .then((x) => log(x, 15))
    // .then((x) => log(x, 16))
    // .then((x) => log(x, 17))
    // .then((x) => log(x, 18))
    // .then((x) => log(x, 19))
    // .then((x) => log(x, 20))
    // .then((x) => log(x, 21))
    // .then((x) => log(x, 22))
    // .then((x) => log(x, 23))
    // .then((x) => log(x, 24))
    // .then((x) => log(x, 25))
    // .then((x) => log(x, 26))
    // .then((x) => log(x, 27))
    // .then((x) => log(x, 28))
    // .then((x) => log(x, 29))
    // .then((x) => log(x, 30))
    // .then((x) => log(x, 31))
    // .then((x) => log(x, 32))
    // .then((x) => log(x, 33))
    // .then((x) => log(x, 34))
    // .then((x) => log(x, 35))
    // .then((x) => log(x, 36))
    // .then((x) => log(x, 37))
    // .then((x) => log(x, 38))
    // .then((x) => log(x, 39))
    // .then((x) => log(x, 40))
    // .then((x) => log(x, 41))
    // .then((x) => log(x, 42))
    // .then((x) => log(x, 43))
    // .then((x) => log(x, 44))
    // .then((x) => log(x, 45))
    // .then((x) => log(x, 46))
    // .then((x) => log(x, 47))
    // .then((x) => log(x, 48))
    // .then((x) => log(x, 49))
    // .then((x) => log(x, 50))
    // .then((x) => log(x, 51))
    // .then((x) => log(x, 52))
    // .then((x) => log(x, 53))
    // .then((x) => log(x, 54))
    // .then((x) => log(x, 55))
    // .then((x) => log(x, 56))
    // .then((x) => log(x, 57))
    // .then((x) => log(x, 58))
    // .then((x) => log(x, 59))
    // .then((x) => log(x, 60))
    // .then((x) => log(x, 61))
    // .then((x) => log(x, 62))
    // .then((x) => log(x, 63))
    // .then((x) => log(x, 64))
    // .then((x) => log(x, 65))
    // .then((x) => log(x, 66))
    // .then((x) => log(x, 67))
    // .then((x) => log(x, 68))
    // .then((x) => log(x, 69))
    // .then((x) => log(x, 70))
    // .then((x) => log(x, 71))
    // .then((x) => log(x, 72))
    // .then((x) => log(x, 73))
    // .then((x) => log(x, 74))
    // .then((x) => log(x, 75))
    // .then((x) => log(x, 76))
    // .then((x) => log(x, 77))
    // .then((x) => log(x, 78))
    // .then((x) => log(x, 79))
    // .then((x) => log(x, 80))
    // .then((x) => log(x, 81))
    // .then((x) => log(x, 82))
    // .then((x) => log(x, 83))
    // .then((x) => log(x, 84))
    // .then((x) => log(x, 85))
    // .then((x) => log(x, 86))
    // .then((x) => log(x, 87))
    // .then((x) => log(x, 88))
    // .then((x) => log(x, 89))
    // .then((x) => log(x, 90))
    // .then((x) => log(x, 91))
    // .then((x) => log(x, 92))
    // .then((x) => log(x, 93))
    // .then((x) => log(x, 94))
    // .then((x) => log(x, 95))
    // .then((x) => log(x, 96))
    // .then((x) => log(x, 97))
    // .then((x) => log(x, 98))
    // .then((x) => log(x, 99))
    // .then((x) => log(x, 100))
    // .then((x) => log(x, 101))
    // .then((x) => log(x, 102))
    // .then((x) => log(x, 103))
    // .then((x) => log(x, 104))
    // .then((x) => log(x, 105))
    // .then((x) => log(x, 106))
    // .then((x) => log(x, 107))
    // .then((x) => log(x, 108))
    // .then((x) => log(x, 109))
    // .then((x) => log(x, 110))
    // .then((x) => log(x, 111))
    // .then((x) => log(x, 112))
    // .then((x) => log(x, 113))
    // .then((x) => log(x, 114))
    // .then((x) => log(x, 115))
    // .then((x) => log(x, 116))
    // .then((x) => log(x, 117))
    // .then((x) => log(x, 118))
    // .then((x) => log(x, 119))
    // .then((x) => log(x, 120))
    // .then((x) => log(x, 121))
    // .then((x) => log(x, 122))
    // .then((x) => log(x, 123))
    // .then((x) => log(x, 124))
    // .then((x) => log(x, 125))
    // .then((x) => log(x, 126))
    // .then((x) => log(x, 127))
    // .then((x) => log(x, 128))
    // .then((x) => log(x, 129))
    // .then((x) => log(x, 130))
    // .then((x) => log(x, 131))
    // .then((x) => log(x, 132))
    // .then((x) => log(x, 133))
    // .then((x) => log(x, 134))
    // .then((x) => log(x, 135))
    // .then((x) => log(x, 136))
    // .then((x) => log(x, 137))
    // .then((x) => log(x, 138))
    // .then((x) => log(x, 139))
    // .then((x) => log(x, 140))
    // .then((x) => log(x, 141))
    // .then((x) => log(x, 142))
    // .then((x) => log(x, 143))
    // .then((x) => log(x, 144))
    // .then((x) => log(x, 145))
    // .then((x) => log(x, 146))
    // .then((x) => log(x, 147))
    // .then((x) => log(x, 148))
    // .then((x) => log(x, 149))
    .then((data) => data.items)
    /* .filter(Boolean) 0
     */
    /* .filter(Boolean) 1
     */
    /* .filter(Boolean) 2
     */
    /* .filter(Boolean) 3
     */
    /* .filter(Boolean) 4
     */
    /* .filter(Boolean) 5
     */
    /* .filter(Boolean) 6
     */
    /* .filter(Boolean) 7
     */
    /* .map(String) */
    /* .map(String) */
    /* .map(String) */
    /* .map(String) */
    /* .map(String) */
    /* .map(String) */
    /* .map(String) */
    /* .map(String) */
    .catch(() => [])
}

const pick = ok
  // ? first0
  // ? first1
  // ? first2
  // ? first3
  // ? first4
  // ? first5
  // ? first6
  // ? first7
  // ? first8
  // ? first9
  // ? first10
  // ? first11
  // ? first12
  // ? first13
  // ? first14
  // ? first15
  // ? first16
  // ? first17
  // ? first18
  // ? first19
  // ? first20
  // ? first21
  // ? first22
  // ? first23
  // ? first24
  // ? first25
  // ? first26
  // ? first27
  // ? first28
  // ? first29
  ? first
  // : second0
  // : second1
  // : second2
  // : second3
  // : second4
  // : second5
  // : second6
  // : second7
  // : second8
  // : second9
  // : second10
  // : second11
  // : second12
  // : second13
  // : second14
  // : second15
  // : second16
  // : second17
  // : second18
  // : second19
  : second

const both = a
  // && b0
  // && b1
  // && b2
  // && b3
  // && b4
  // && b5
  // && b6
  // && b7
  // && b8
  // && b9
  // && b10
  // && b11
  // && b12
  // && b13
  // && b14
  // && b15
  // && b16
  // && b17
  // && b18
  // && b19
  // && b20
  // && b21
  // && b22
  // && b23
  // && b24
  // && b25
  // && b26
  // && b27
  // && b28
  // && b29
  && c
  /* || d0 */
  /* || d1 */
  /* || d2 */
  /* || d3 */
  /* || d4 */
  /* || d5 */
  /* || d6 */
  /* || d7 */
  /* || d8 */
  /* || d9 */
  || e

var one = 1
  // , two0 = 2
  // , two1 = 2
  // , two2 = 2
  // , two3 = 2
  // , two4 = 2
  // , two5 = 2
  // , two6 = 2
  // , two7 = 2
  // , two8 = 2
  // , two9 = 2
  // , two10 = 2
  // , two11 = 2
  // , two12 = 2
  // , two13 = 2
  // , two14 = 2
  // , two15 = 2
  // , two16 = 2
  // , two17 = 2
  // , two18 = 2
  // , two19 = 2
  // , two20 = 2
  // , two21 = 2
  // , two22 = 2
  // , two23 = 2
  // , two24 = 2
  // , two25 = 2
  // , two26 = 2
  // , two27 = 2
  // , two28 = 2
  // , two29 = 2
  , three = 3

const list = [
  alpha
  // , beta0
  // , beta1
  // , beta2
  // , beta3
  // , beta4
  // , beta5
  // , beta6
  // , beta7
  // , beta8
  // , beta9
  // , beta10
  // , beta11
  // , beta12
  // , beta13
  // , beta14
  // , beta15
  // , beta16
  // , beta17
  // , beta18
  // , beta19
  , gamma,
]

function early() {
  return
  // value0
  // value1
  // value2
  // value3
  // value4
  // value5
  // value6
  // value7
  // value8
  // value9
  // value10
  // value11
  // value12
  // value13
  // value14
  // value15
  // value16
  // value17
  // value18
  // value19
  value
}

class Store {
  items = []
  // size0 = 0
  // size1 = 0
  // size2 = 0
  // size3 = 0
  // size4 = 0
  // size5 = 0
  // size6 = 0
  // size7 = 0
  // size8 = 0
  // size9 = 0
  // size10 = 0
  // size11 = 0
  // size12 = 0
  // size13 = 0
  // size14 = 0
  // size15 = 0
  // size16 = 0
  // size17 = 0
  // size18 = 0
  // size19 = 0
  count = 0

  get size() {
    return this.items
      // .filter((item) => item.live)
      // .filter((item) => item.live)
      // .filter((item) => item.live)
      // .filter((item) => item.live)
      // .filter((item) => item.live)
      // .filter((item) => item.live)
      // .filter((item) => item.live)
      // .filter((item) => item.live)
      // .filter((item) => item.live)
      // .filter((item) => item.live)
      // .filter((item) => item.live)
      // .filter((item) => item.live)
      // .filter((item) => item.live)
      // .filter((item) => item.live)
      // .filter((item) => item.live)
      // .filter((item) => item.live)
      // .filter((item) => item.live)
      // .filter((item) => item.live)
      // .filter((item) => item.live)
      // .filter((item) => item.live)
      .length
  }
}

const view = `${items
  // .map(render)
  // .map(render)
  // .map(render)
  // .map(render)
  // .map(render)
  // .map(render)
  // .map(render)
  // .map(render)
  // .map(render)
  // .map(render)
  // .map(render)
  // .map(render)
  // .map(render)
  // .map(render)
  // .map(render)
  // .map(render)
  // .map(render)
  // .map(render)
  // .map(render)
  // .map(render)
  .join('')}`

const el = (
  <ul>
    {items
      // .filter(Boolean)
      // .filter(Boolean)
      // .filter(Boolean)
      // .filter(Boolean)
      // .filter(Boolean)
      // .filter(Boolean)
      // .filter(Boolean)
      // .filter(Boolean)
      // .filter(Boolean)
      // .filter(Boolean)
      // .filter(Boolean)
      // .filter(Boolean)
      .map((i) => <li key={i}>{i}</li>)}
    // text, not a comment
  </ul>
)

outer: for (;;) {
  break
  // outer
  // outer
  // outer
  // outer
  // outer
  // outer
  // outer
  // outer
  // outer
  // outer
  outer
}

const half = total
// line 0

// line 1

// line 2

// line 3

// line 4

// line 5

// line 6

// line 7

// line 8

// line 9

/ 2

const next = count
  // ++
  // ++
  // ++
  // ++
  // ++
  // ++
++other

key
  // in
  // in
  // in
  // in
  // in
  // in
  // in
  // in
  // in
  // in
in object

const rate = base
  // .5
  // .5
  // .5
  // .5
  // .5
  // .5
.5

maybe
  // ?.value
  // ?.value
  // ?.value
  // ?.value
  // ?.value
  // ?.value
  // ?.value
  // ?.value
  // ?.value
  // ?.value
  // ?.value
  // ?.value
  // ?.value
  // ?.value
  // ?.value
  // ?.value
  // ?.value
  // ?.value
  // ?.value
  // ?.value
  ?.value

const crlf = promise
  // .then(step)
  // .then(step)
  // .then(step)
  // .then(step)
  // .then(step)
  // .then(step)
  // .then(step)
  // .then(step)
  // .then(step)
  // .then(step)
  // .then(step)
  // .then(step)
  // .then(step)
  // .then(step)
  // .then(step)
  // .then(step)
  // .then(step)
  // .then(step)
  // .then(step)
  // .then(step)
  .then(done)

const line = promise   // .then(step)   // .then(step)   // .then(step)   // .then(step)   // .then(step)   // .then(step)   // .then(step)   // .then(step)   // .then(step)   // .then(step)   .then(done)

const mixed = promise
  .then(a) // trailing
  /* a */ // b
  /* a */ // b
  /* a */ // b
  /* a */ // b
  /* a */ // b
  /* a */ // b
  /* a */ // b
  /* a */ // b
  /* a */ // b
  /* a */ // b
  /* a
   */ /* b */
  /* a
   */ /* b */
  /* a
   */ /* b */
  /* a
   */ /* b */
  /* a
   */ /* b */
  /* a
   */ /* b */
  .then(c)

const last = tail
  // the end
  // the end
  // the end
  // the end
  // the end
  // the end
  // the end
  // the end
  // the end
  // the end
  // the end
  // the end
  // the end
  // the end
  // the end
  // the end
  // the end
  // the end
  // the end
  // the end
/* not closed
