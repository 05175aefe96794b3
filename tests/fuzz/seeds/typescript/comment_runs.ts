// Runs of comment lines at places where a statement or a type may go on past
// the line end.
type Event =
  | 'open'
  // | 'event0'
  // | 'event1'
  // | 'event2'
  // | 'event3'
  // | 'event4'
  // | 'event5'
  // | 'event6'
  // | 'event7'
  // | 'event8'
  // | 'event9'
  // | 'event10'
  // | 'event11'
  // | 'event12'
  // | 'event13'
  // | 'event14'
  // | 'event15'
  // | 'event16'
  // | 'event17'
  // | 'event18'
  // | 'event19'
  // | 'event20'
  // | 'event21'
  // | 'event22'
  // | 'event23'
  // | 'event24'
  // | 'event25'
  // | 'event26'
  // | 'event27'
  // | 'event28'
  // | 'event29'
  // | 'event30'
  // | 'event31'
  // | 'event32'
  // | 'event33'
  // | 'event34'
  // | 'event35'
  // | 'event36'
  // | 'event37'
  // | 'event38'
  // | 'event39'
  // | 'event40'
  // | 'event41'
  // | 'event42'
  // | 'event43'
  // | 'event44'
  // | 'event45'
  // | 'event46'
  // | 'event47'
  // | 'event48'
  // | 'event49'
  // | 'event50'
  // | 'event51'
  // | 'event52'
  // | 'event53'
  // | 'event54'
  // | 'event55'
  // | 'event56'
  // | 'event57'
  // | 'event58'
  // | 'event59'
  // | 'event60'
  // | 'event61'
  // | 'event62'
  // | 'event63'
  // | 'event64'
  // | 'event65'
  // | 'event66'
  // | 'event67'
  // | 'event68'
  // | 'event69'
  // | 'event70'
  // | 'event71'
  // | 'event72'
  // | 'event73'
  // | 'event74'
  // | 'event75'
  // | 'event76'
  // | 'event77'
  // | 'event78'
  // | 'event79'
  // | 'event80'
  // | 'event81'
  // | 'event82'
  // | 'event83'
  // | 'event84'
  // | 'event85'
  // | 'event86'
  // | 'event87'
  // | 'event88'
  // | 'event89'
  // | 'event90'
  // | 'event91'
  // | 'event92'
  // | 'event93'
  // | 'event94'
  // | 'event95'
  // | 'event96'
  // | 'event97'
  // | 'event98'
  // | 'event99'
  // | 'event100'
  // | 'event101'
  // | 'event102'
  // | 'event103'
  // | 'event104'
  // | 'event105'
  // | 'event106'
  // | 'event107'
  // | 'event108'
  // | 'event109'
  // | 'event110'
  // | 'event111'
  // | 'event112'
  // | 'event113'
  // | 'event114'
  // | 'event115'
  // | 'event116'
  // | 'event117'
  // | 'event118'
  // | 'event119'
  // | 'event120'
  // | 'event121'
  // | 'event122'
  // | 'event123'
  // | 'event124'
  // | 'event125'
  // | 'event126'
  // | 'event127'
  // | 'event128'
  // | 'event129'
  // | 'event130'
  // | 'event131'
  // | 'event132'
  // | 'event133'
  // | 'event134'
  // | 'event135'
  // | 'event136'
  // | 'event137'
  // | 'event138'
  // | 'event139'
  // | 'event140'
  // | 'event141'
  // | 'event142'
  // | 'event143'
  // | 'event144'
  // | 'event145'
  // | 'event146'
  // | 'event147'
  // | 'event148'
  // | 'event149'
  // | 'event150'
  // | 'event151'
  // | 'event152'
  // | 'event153'
  // | 'event154'
  // | 'event155'
  // | 'event156'
  // | 'event157'
  // | 'event158'
  // | 'event159'
  // | 'event160'
  // | 'event161'
  // | 'event162'
  // | 'event163'
  // | 'event164'
  // | 'event165'
  // | 'event166'
  // | 'event167'
  // | 'event168'
  // | 'event169'
  // | 'event170'
  // | 'event171'
  // | 'event172'
  // | 'event173'
  // | 'event174'
  // | 'event175'
  // | 'event176'
  // | 'event177'
  // | 'event178'
  // | 'event179'
  // | 'event180'
  // | 'event181'
  // | 'event182'
  // | 'event183'
  // | 'event184'
  // | 'event185'
  // | 'event186'
  // | 'event187'
  // | 'event188'
  // | 'event189'
  // | 'event190'
  // | 'event191'
  // | 'event192'
  // | 'event193'
  // | 'event194'
  // | 'event195'
  // | 'event196'
  // | 'event197'
  // | 'event198'
  // | 'event199'
  | 'close'
  /* | 'gone0' */
  /* | 'gone1' */
  /* | 'gone2' */
  /* | 'gone3' */
  /* | 'gone4' */
  /* | 'gone5' */
  /* | 'gone6' */
  /* | 'gone7' */
  /* | 'gone8' */
  /* | 'gone9' */
  /* | 'old0'
   */
  /* | 'old1'
   */
  /* | 'old2'
   */
  /* | 'old3'
   */
  /* | 'old4'
   */
  /* | 'old5'
   */
  | 'error'

type Both = A
  // & B0
  // & B1
  // & B2
  // & B3
  // & B4
  // & B5
  // & B6
  // & B7
  // & B8
  // & B9
  // & B10
  // & B11
  // & B12
  // & B13
  // & B14
  // & B15
  // & B16
  // & B17
  // & B18
  // & B19
  & C

function handle(e: Event): void
// comment 0
// comment 1
// comment 2
// comment 3
// comment 4
// comment 5
// comment 6
// comment 7
// comment 8
// comment 9
// comment 10
// comment 11
// comment 12
// comment 13
// comment 14
// comment 15
// comment 16
// comment 17
// comment 18
// comment 19
// comment 20
// comment 21
// comment 22
// comment 23
// comment 24
// comment 25
// comment 26
// comment 27
// comment 28
// comment 29
{
  return
}

function over(a: string): void
// overload 0
// overload 1
// overload 2
// overload 3
// overload 4
// overload 5
// overload 6
// overload 7
// overload 8
// overload 9
function over(a: any) {}

declare function outside(): void
// declared
// declared
// declared
// declared
// declared
// declared
// declared
// declared
// declared
// declared

abstract class Base<T> {
  abstract run(): void
  // step0(): void
  // step1(): void
  // step2(): void
  // step3(): void
  // step4(): void
  // step5(): void
  // step6(): void
  // step7(): void
  // step8(): void
  // step9(): void
  method(): T
  // body
  // body
  // body
  // body
  // body
  // body
  // body
  // body
  // body
  // body
  // body
  // body
  // body
  // body
  // body
  // body
  // body
  // body
  // body
  // body
  {
    return this.value
  }
  value!: T
  // | undefined
  // | undefined
  // | undefined
  // | undefined
  // | undefined
  // | undefined
  // | undefined
  // | undefined
  // | undefined
  // | undefined
  | undefined
}

interface Shape {
  area(): number
  // perimeter(): number
  // perimeter(): number
  // perimeter(): number
  // perimeter(): number
  // perimeter(): number
  // perimeter(): number
  // perimeter(): number
  // perimeter(): number
  // perimeter(): number
  // perimeter(): number
  // perimeter(): number
  // perimeter(): number
  // perimeter(): number
  // perimeter(): number
  // perimeter(): number
  // perimeter(): number
  // perimeter(): number
  // perimeter(): number
  // perimeter(): number
  // perimeter(): number
  name: string
}

const choice = ready
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  // ? yes
  ? yes
  // : no
  // : no
  // : no
  // : no
  // : no
  // : no
  // : no
  // : no
  // : no
  // : no
  : no

const chained = fetchAll()
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  // .then(parse)
  .then(parse)
  /* .catch(report)
   */
  /* .catch(report)
   */
  /* .catch(report)
   */
  /* .catch(report)
   */
  /* .catch(report)
   */
  /* .catch(report)
   */
  /* .catch(report)
   */
  /* .catch(report)
   */
  .finally(done)

const deep = maybe
  // ?.inner
  // ?.inner
  // ?.inner
  // ?.inner
  // ?.inner
  // ?.inner
  // ?.inner
  // ?.inner
  // ?.inner
  // ?.inner
  // ?.inner
  // ?.inner
  // ?.inner
  // ?.inner
  // ?.inner
  // ?.inner
  // ?.inner
  // ?.inner
  // ?.inner
  // ?.inner
  ?.inner

const blockDeep = maybe
  /* ?.inner */
  /* ?.inner */
  /* ?.inner */
  /* ?.inner */
  /* ?.inner */
  /* ?.inner */
  /* ?.inner */
  /* ?.inner */
  /* ?.inner */
  /* ?.inner */
  ?.inner

let typed: Array<number>
  // (call)
  // (call)
  // (call)
  // (call)
  // (call)
  // (call)
  // (call)
  // (call)
  // (call)
  // (call)
(call)

let indexed: Box
  // [0]
  // [0]
  // [0]
  // [0]
  // [0]
  // [0]
  // [0]
  // [0]
  // [0]
  // [0]
[0]

const generic = make<Item
  // , Other
  // , Other
  // , Other
  // , Other
  // , Other
  // , Other
  // , Other
  // , Other
  // , Other
  // , Other
>(input)

type Pick<T> = T extends string
  // ? 'text'
  // ? 'text'
  // ? 'text'
  // ? 'text'
  // ? 'text'
  // ? 'text'
  // ? 'text'
  // ? 'text'
  // ? 'text'
  // ? 'text'
  ? 'text'
  : 'other'

enum Color {
  Red = 1
  // , Green
  // , Green
  // , Green
  // , Green
  // , Green
  // , Green
  // , Green
  // , Green
  // , Green
  // , Green
  , Blue
}

const cast = value as
  // Shape
  // Shape
  // Shape
  // Shape
  // Shape
  // Shape
  Shape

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

export default choice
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
