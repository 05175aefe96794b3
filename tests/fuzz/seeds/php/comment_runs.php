<?php

namespace App\Reports;

use Illuminate\Support\Facades\DB;

function activeUsers($db)
{
    return $db->table('users')
        // ->where('active', 0)
        // ->where('active', 1)
        // ->where('active', 2)
        // ->where('active', 3)
        // ->where('active', 4)
        // ->where('active', 5)
        // ->where('active', 6)
        // ->where('active', 7)
        // ->where('active', 8)
        // ->where('active', 9)
        // ->where('active', 10)
        // ->where('active', 11)
        // ->where('active', 12)
        // ->where('active', 13)
        // ->where('active', 14)
        // ->where('active', 15)
        // ->where('active', 16)
        // ->where('active', 17)
        // ->where('active', 18)
        // ->where('active', 19)
        // ->where('active', 20)
        // ->where('active', 21)
        // ->where('active', 22)
        // ->where('active', 23)
        // ->where('active', 24)
        // ->where('active', 25)
        // ->where('active', 26)
        // ->where('active', 27)
        // ->where('active', 28)
        // ->where('active', 29)
        // ->where('active', 30)
        // ->where('active', 31)
        // ->where('active', 32)
        // ->where('active', 33)
        // ->where('active', 34)
        // ->where('active', 35)
        // ->where('active', 36)
        // ->where('active', 37)
        // ->where('active', 38)
        // ->where('active', 39)
        // ->where('active', 40)
        // ->where('active', 41)
        // ->where('active', 42)
        // ->where('active', 43)
        // ->where('active', 44)
        // ->where('active', 45)
        // ->where('active', 46)
        // ->where('active', 47)
        // ->where('active', 48)
        // ->where('active', 49)
        // ->where('active', 50)
        // ->where('active', 51)
        // ->where('active', 52)
        // ->where('active', 53)
        // ->where('active', 54)
        // ->where('active', 55)
        // ->where('active', 56)
        // ->where('active', 57)
        // ->where('active', 58)
        // ->where('active', 59)
        // ->where('active', 60)
        // ->where('active', 61)
        // ->where('active', 62)
        // ->where('active', 63)
        // ->where('active', 64)
        // ->where('active', 65)
        // ->where('active', 66)
        // ->where('active', 67)
        // ->where('active', 68)
        // ->where('active', 69)
        // ->where('active', 70)
        // ->where('active', 71)
        // ->where('active', 72)
        // ->where('active', 73)
        // ->where('active', 74)
        // ->where('active', 75)
        // ->where('active', 76)
        // ->where('active', 77)
        // ->where('active', 78)
        // ->where('active', 79)
        // ->where('active', 80)
        // ->where('active', 81)
        // ->where('active', 82)
        // ->where('active', 83)
        // ->where('active', 84)
        // ->where('active', 85)
        // ->where('active', 86)
        // ->where('active', 87)
        // ->where('active', 88)
        // ->where('active', 89)
        // ->where('active', 90)
        // ->where('active', 91)
        // ->where('active', 92)
        // ->where('active', 93)
        // ->where('active', 94)
        // ->where('active', 95)
        // ->where('active', 96)
        // ->where('active', 97)
        // ->where('active', 98)
        // ->where('active', 99)
        // ->where('active', 100)
        // ->where('active', 101)
        // ->where('active', 102)
        // ->where('active', 103)
        // ->where('active', 104)
        // ->where('active', 105)
        // ->where('active', 106)
        // ->where('active', 107)
        // ->where('active', 108)
        // ->where('active', 109)
        // ->where('active', 110)
        // ->where('active', 111)
        // ->where('active', 112)
        // ->where('active', 113)
        // ->where('active', 114)
        // ->where('active', 115)
        // ->where('active', 116)
        // ->where('active', 117)
        // ->where('active', 118)
        // ->where('active', 119)
        // ->where('active', 120)
        // ->where('active', 121)
        // ->where('active', 122)
        // ->where('active', 123)
        // ->where('active', 124)
        // ->where('active', 125)
        // ->where('active', 126)
        // ->where('active', 127)
        // ->where('active', 128)
        // ->where('active', 129)
        // ->where('active', 130)
        // ->where('active', 131)
        // ->where('active', 132)
        // ->where('active', 133)
        // ->where('active', 134)
        // ->where('active', 135)
        // ->where('active', 136)
        // ->where('active', 137)
        // ->where('active', 138)
        // ->where('active', 139)
        // ->where('active', 140)
        // ->where('active', 141)
        // ->where('active', 142)
        // ->where('active', 143)
        // ->where('active', 144)
        // ->where('active', 145)
        // ->where('active', 146)
        // ->where('active', 147)
        // ->where('active', 148)
        // ->where('active', 149)
        ->get();
}

function title($name)
{
    $s = 'Report: '
        // . ' part 0'

        // . ' part 1'

        // . ' part 2'

        // . ' part 3'

        // . ' part 4'

        // . ' part 5'

        // . ' part 6'

        // . ' part 7'

        // . ' part 8'

        // . ' part 9'

        // . ' part 10'

        // . ' part 11'

        // . ' part 12'

        // . ' part 13'

        // . ' part 14'

        // . ' part 15'

        // . ' part 16'

        // . ' part 17'

        // . ' part 18'

        // . ' part 19'

        // . ' part 20'

        // . ' part 21'

        // . ' part 22'

        // . ' part 23'

        // . ' part 24'

        // . ' part 25'

        // . ' part 26'

        // . ' part 27'

        // . ' part 28'

        // . ' part 29'

        // . ' part 30'

        // . ' part 31'

        // . ' part 32'

        // . ' part 33'

        // . ' part 34'

        // . ' part 35'

        // . ' part 36'

        // . ' part 37'

        // . ' part 38'

        // . ' part 39'

        // . ' part 40'

        // . ' part 41'

        // . ' part 42'

        // . ' part 43'

        // . ' part 44'

        // . ' part 45'

        // . ' part 46'

        // . ' part 47'

        // . ' part 48'

        // . ' part 49'

        // . ' part 50'

        // . ' part 51'

        // . ' part 52'

        // . ' part 53'

        // . ' part 54'

        // . ' part 55'

        // . ' part 56'

        // . ' part 57'

        // . ' part 58'

        // . ' part 59'

        // . ' part 60'

        // . ' part 61'

        // . ' part 62'

        // . ' part 63'

        // . ' part 64'

        // . ' part 65'

        // . ' part 66'

        // . ' part 67'

        // . ' part 68'

        // . ' part 69'

        // . ' part 70'

        // . ' part 71'

        // . ' part 72'

        // . ' part 73'

        // . ' part 74'

        // . ' part 75'

        // . ' part 76'

        // . ' part 77'

        // . ' part 78'

        // . ' part 79'

        // . ' part 80'

        // . ' part 81'

        // . ' part 82'

        // . ' part 83'

        // . ' part 84'

        // . ' part 85'

        // . ' part 86'

        // . ' part 87'

        // . ' part 88'

        // . ' part 89'

        // . ' part 90'

        // . ' part 91'

        // . ' part 92'

        // . ' part 93'

        // . ' part 94'

        // . ' part 95'

        // . ' part 96'

        // . ' part 97'

        // . ' part 98'

        // . ' part 99'

        . $name;
    return strtoupper($s);
}

function ratio($a, $b)
{
    return $a
    # * 0
    # * 1
    # * 2
    # * 3
    # * 4
    # * 5
    # * 6
    # * 7
    # * 8
    # * 9
    # * 10
    # * 11
    # * 12
    # * 13
    # * 14
    # * 15
    # * 16
    # * 17
    # * 18
    # * 19
    /* / 0 */
    /* / 1 */
    /* / 2 */
    /* / 3 */
    /* / 4 */
    /* / 5 */
    /* / 6 */
    /* / 7 */
    /* / 8 */
    /* / 9 */
    /* / 10 */
    /* / 11 */
    /* / 12 */
    /* / 13 */
    /* / 14 */
    /* / 15 */
    /* / 16 */
    /* / 17 */
    /* / 18 */
    /* / 19 */
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    // * 2
    / $b;
}

$text = <<<EOT
  Dear $name,

  {$body}
  EOT;

$raw = <<<'EOT'
  no $vars here
  EOT;

echo title('x')
// echo ratio(0, 2);
// echo ratio(1, 2);
// echo ratio(2, 2);
// echo ratio(3, 2);
// echo ratio(4, 2);
// echo ratio(5, 2);
// echo ratio(6, 2);
// echo ratio(7, 2);
// echo ratio(8, 2);
// echo ratio(9, 2);
// echo ratio(10, 2);
// echo ratio(11, 2);
// echo ratio(12, 2);
// echo ratio(13, 2);
// echo ratio(14, 2);
// echo ratio(15, 2);
// echo ratio(16, 2);
// echo ratio(17, 2);
// echo ratio(18, 2);
// echo ratio(19, 2);
// echo ratio(20, 2);
// echo ratio(21, 2);
// echo ratio(22, 2);
// echo ratio(23, 2);
// echo ratio(24, 2);
// echo ratio(25, 2);
// echo ratio(26, 2);
// echo ratio(27, 2);
// echo ratio(28, 2);
// echo ratio(29, 2);
// echo ratio(30, 2);
// echo ratio(31, 2);
// echo ratio(32, 2);
// echo ratio(33, 2);
// echo ratio(34, 2);
// echo ratio(35, 2);
// echo ratio(36, 2);
// echo ratio(37, 2);
// echo ratio(38, 2);
// echo ratio(39, 2);
// echo ratio(40, 2);
// echo ratio(41, 2);
// echo ratio(42, 2);
// echo ratio(43, 2);
// echo ratio(44, 2);
// echo ratio(45, 2);
// echo ratio(46, 2);
// echo ratio(47, 2);
// echo ratio(48, 2);
// echo ratio(49, 2);
// echo ratio(50, 2);
// echo ratio(51, 2);
// echo ratio(52, 2);
// echo ratio(53, 2);
// echo ratio(54, 2);
// echo ratio(55, 2);
// echo ratio(56, 2);
// echo ratio(57, 2);
// echo ratio(58, 2);
// echo ratio(59, 2);
// echo ratio(60, 2);
// echo ratio(61, 2);
// echo ratio(62, 2);
// echo ratio(63, 2);
// echo ratio(64, 2);
// echo ratio(65, 2);
// echo ratio(66, 2);
// echo ratio(67, 2);
// echo ratio(68, 2);
// echo ratio(69, 2);
// echo ratio(70, 2);
// echo ratio(71, 2);
// echo ratio(72, 2);
// echo ratio(73, 2);
// echo ratio(74, 2);
// echo ratio(75, 2);
// echo ratio(76, 2);
// echo ratio(77, 2);
// echo ratio(78, 2);
// echo ratio(79, 2);
// echo ratio(80, 2);
// echo ratio(81, 2);
// echo ratio(82, 2);
// echo ratio(83, 2);
// echo ratio(84, 2);
// echo ratio(85, 2);
// echo ratio(86, 2);
// echo ratio(87, 2);
// echo ratio(88, 2);
// echo ratio(89, 2);
// echo ratio(90, 2);
// echo ratio(91, 2);
// echo ratio(92, 2);
// echo ratio(93, 2);
// echo ratio(94, 2);
// echo ratio(95, 2);
// echo ratio(96, 2);
// echo ratio(97, 2);
// echo ratio(98, 2);
// echo ratio(99, 2);
?>
<p>Report</p>
<?php echo activeUsers(DB::connection())
// trailing note 0
// trailing note 1
// trailing note 2
// trailing note 3
// trailing note 4
// trailing note 5
// trailing note 6
// trailing note 7
// trailing note 8
// trailing note 9
// trailing note 10
// trailing note 11
// trailing note 12
// trailing note 13
// trailing note 14
// trailing note 15
// trailing note 16
// trailing note 17
// trailing note 18
// trailing note 19
// trailing note 20
// trailing note 21
// trailing note 22
// trailing note 23
// trailing note 24
// trailing note 25
// trailing note 26
// trailing note 27
// trailing note 28
// trailing note 29
// trailing note 30
// trailing note 31
// trailing note 32
// trailing note 33
// trailing note 34
// trailing note 35
// trailing note 36
// trailing note 37
// trailing note 38
// trailing note 39
// trailing note 40
// trailing note 41
// trailing note 42
// trailing note 43
// trailing note 44
// trailing note 45
// trailing note 46
// trailing note 47
// trailing note 48
// trailing note 49
// trailing note 50
// trailing note 51
// trailing note 52
// trailing note 53
// trailing note 54
// trailing note 55
// trailing note 56
// trailing note 57
// trailing note 58
// trailing note 59
// trailing note 60
// trailing note 61
// trailing note 62
// trailing note 63
// trailing note 64
// trailing note 65
// trailing note 66
// trailing note 67
// trailing note 68
// trailing note 69
// trailing note 70
// trailing note 71
// trailing note 72
// trailing note 73
// trailing note 74
// trailing note 75
// trailing note 76
// trailing note 77
// trailing note 78
// trailing note 79
