-- Garry's Mod and Luau code that Lua's grammar reads with errors
local M = require('module')

if ply0 != nil && !ply0:IsBot() then continue end
if ply1 != nil && !ply1:IsBot() then continue end
if ply2 != nil && !ply2:IsBot() then continue end
if ply3 != nil && !ply3:IsBot() then continue end
if ply4 != nil && !ply4:IsBot() then continue end
if ply5 != nil && !ply5:IsBot() then continue end
if ply6 != nil && !ply6:IsBot() then continue end
if ply7 != nil && !ply7:IsBot() then continue end
if ply8 != nil && !ply8:IsBot() then continue end
if ply9 != nil && !ply9:IsBot() then continue end
if ply10 != nil && !ply10:IsBot() then continue end
if ply11 != nil && !ply11:IsBot() then continue end
if ply12 != nil && !ply12:IsBot() then continue end
if ply13 != nil && !ply13:IsBot() then continue end
if ply14 != nil && !ply14:IsBot() then continue end
if ply15 != nil && !ply15:IsBot() then continue end
if ply16 != nil && !ply16:IsBot() then continue end
if ply17 != nil && !ply17:IsBot() then continue end
if ply18 != nil && !ply18:IsBot() then continue end
if ply19 != nil && !ply19:IsBot() then continue end
if ply20 != nil && !ply20:IsBot() then continue end
if ply21 != nil && !ply21:IsBot() then continue end
if ply22 != nil && !ply22:IsBot() then continue end
if ply23 != nil && !ply23:IsBot() then continue end
if ply24 != nil && !ply24:IsBot() then continue end
if ply25 != nil && !ply25:IsBot() then continue end
if ply26 != nil && !ply26:IsBot() then continue end
if ply27 != nil && !ply27:IsBot() then continue end
if ply28 != nil && !ply28:IsBot() then continue end
if ply29 != nil && !ply29:IsBot() then continue end
if ply30 != nil && !ply30:IsBot() then continue end
if ply31 != nil && !ply31:IsBot() then continue end
if ply32 != nil && !ply32:IsBot() then continue end
if ply33 != nil && !ply33:IsBot() then continue end
if ply34 != nil && !ply34:IsBot() then continue end
if ply35 != nil && !ply35:IsBot() then continue end
if ply36 != nil && !ply36:IsBot() then continue end
if ply37 != nil && !ply37:IsBot() then continue end
if ply38 != nil && !ply38:IsBot() then continue end
if ply39 != nil && !ply39:IsBot() then continue end
if ply40 != nil && !ply40:IsBot() then continue end
if ply41 != nil && !ply41:IsBot() then continue end
if ply42 != nil && !ply42:IsBot() then continue end
if ply43 != nil && !ply43:IsBot() then continue end
if ply44 != nil && !ply44:IsBot() then continue end
if ply45 != nil && !ply45:IsBot() then continue end
if ply46 != nil && !ply46:IsBot() then continue end
if ply47 != nil && !ply47:IsBot() then continue end
if ply48 != nil && !ply48:IsBot() then continue end
if ply49 != nil && !ply49:IsBot() then continue end
if ply50 != nil && !ply50:IsBot() then continue end
if ply51 != nil && !ply51:IsBot() then continue end
if ply52 != nil && !ply52:IsBot() then continue end
if ply53 != nil && !ply53:IsBot() then continue end
if ply54 != nil && !ply54:IsBot() then continue end
if ply55 != nil && !ply55:IsBot() then continue end
if ply56 != nil && !ply56:IsBot() then continue end
if ply57 != nil && !ply57:IsBot() then continue end
if ply58 != nil && !ply58:IsBot() then continue end
if ply59 != nil && !ply59:IsBot() then continue end
if ply60 != nil && !ply60:IsBot() then continue end
if ply61 != nil && !ply61:IsBot() then continue end
if ply62 != nil && !ply62:IsBot() then continue end
if ply63 != nil && !ply63:IsBot() then continue end
if ply64 != nil && !ply64:IsBot() then continue end
if ply65 != nil && !ply65:IsBot() then continue end
if ply66 != nil && !ply66:IsBot() then continue end
if ply67 != nil && !ply67:IsBot() then continue end
if ply68 != nil && !ply68:IsBot() then continue end
if ply69 != nil && !ply69:IsBot() then continue end
if ply70 != nil && !ply70:IsBot() then continue end
if ply71 != nil && !ply71:IsBot() then continue end
if ply72 != nil && !ply72:IsBot() then continue end
if ply73 != nil && !ply73:IsBot() then continue end
if ply74 != nil && !ply74:IsBot() then continue end
if ply75 != nil && !ply75:IsBot() then continue end
if ply76 != nil && !ply76:IsBot() then continue end
if ply77 != nil && !ply77:IsBot() then continue end
if ply78 != nil && !ply78:IsBot() then continue end
if ply79 != nil && !ply79:IsBot() then continue end
if ply80 != nil && !ply80:IsBot() then continue end
if ply81 != nil && !ply81:IsBot() then continue end
if ply82 != nil && !ply82:IsBot() then continue end
if ply83 != nil && !ply83:IsBot() then continue end
if ply84 != nil && !ply84:IsBot() then continue end
if ply85 != nil && !ply85:IsBot() then continue end
if ply86 != nil && !ply86:IsBot() then continue end
if ply87 != nil && !ply87:IsBot() then continue end
if ply88 != nil && !ply88:IsBot() then continue end
if ply89 != nil && !ply89:IsBot() then continue end
if ply90 != nil && !ply90:IsBot() then continue end
if ply91 != nil && !ply91:IsBot() then continue end
if ply92 != nil && !ply92:IsBot() then continue end
if ply93 != nil && !ply93:IsBot() then continue end
if ply94 != nil && !ply94:IsBot() then continue end
if ply95 != nil && !ply95:IsBot() then continue end
if ply96 != nil && !ply96:IsBot() then continue end
if ply97 != nil && !ply97:IsBot() then continue end
if ply98 != nil && !ply98:IsBot() then continue end
if ply99 != nil && !ply99:IsBot() then continue end
if ply100 != nil && !ply100:IsBot() then continue end
if ply101 != nil && !ply101:IsBot() then continue end
if ply102 != nil && !ply102:IsBot() then continue end
if ply103 != nil && !ply103:IsBot() then continue end
if ply104 != nil && !ply104:IsBot() then continue end
if ply105 != nil && !ply105:IsBot() then continue end
if ply106 != nil && !ply106:IsBot() then continue end
if ply107 != nil && !ply107:IsBot() then continue end
if ply108 != nil && !ply108:IsBot() then continue end
if ply109 != nil && !ply109:IsBot() then continue end
if ply110 != nil && !ply110:IsBot() then continue end
if ply111 != nil && !ply111:IsBot() then continue end
if ply112 != nil && !ply112:IsBot() then continue end
if ply113 != nil && !ply113:IsBot() then continue end
if ply114 != nil && !ply114:IsBot() then continue end
if ply115 != nil && !ply115:IsBot() then continue end
if ply116 != nil && !ply116:IsBot() then continue end
if ply117 != nil && !ply117:IsBot() then continue end
if ply118 != nil && !ply118:IsBot() then continue end
if ply119 != nil && !ply119:IsBot() then continue end

local t = data[keys[1]]

local function f0(a: number, b: string?): number return M.g(a) end
local function f1(a: number, b: string?): number return M.g(a) end
local function f2(a: number, b: string?): number return M.g(a) end
local function f3(a: number, b: string?): number return M.g(a) end
local function f4(a: number, b: string?): number return M.g(a) end
local function f5(a: number, b: string?): number return M.g(a) end
local function f6(a: number, b: string?): number return M.g(a) end
local function f7(a: number, b: string?): number return M.g(a) end
local function f8(a: number, b: string?): number return M.g(a) end
local function f9(a: number, b: string?): number return M.g(a) end
local function f10(a: number, b: string?): number return M.g(a) end
local function f11(a: number, b: string?): number return M.g(a) end
local function f12(a: number, b: string?): number return M.g(a) end
local function f13(a: number, b: string?): number return M.g(a) end
local function f14(a: number, b: string?): number return M.g(a) end
local function f15(a: number, b: string?): number return M.g(a) end
local function f16(a: number, b: string?): number return M.g(a) end
local function f17(a: number, b: string?): number return M.g(a) end
local function f18(a: number, b: string?): number return M.g(a) end
local function f19(a: number, b: string?): number return M.g(a) end
local function f20(a: number, b: string?): number return M.g(a) end
local function f21(a: number, b: string?): number return M.g(a) end
local function f22(a: number, b: string?): number return M.g(a) end
local function f23(a: number, b: string?): number return M.g(a) end
local function f24(a: number, b: string?): number return M.g(a) end
local function f25(a: number, b: string?): number return M.g(a) end
local function f26(a: number, b: string?): number return M.g(a) end
local function f27(a: number, b: string?): number return M.g(a) end
local function f28(a: number, b: string?): number return M.g(a) end
local function f29(a: number, b: string?): number return M.g(a) end
local function f30(a: number, b: string?): number return M.g(a) end
local function f31(a: number, b: string?): number return M.g(a) end
local function f32(a: number, b: string?): number return M.g(a) end
local function f33(a: number, b: string?): number return M.g(a) end
local function f34(a: number, b: string?): number return M.g(a) end
local function f35(a: number, b: string?): number return M.g(a) end
local function f36(a: number, b: string?): number return M.g(a) end
local function f37(a: number, b: string?): number return M.g(a) end
local function f38(a: number, b: string?): number return M.g(a) end
local function f39(a: number, b: string?): number return M.g(a) end
local function f40(a: number, b: string?): number return M.g(a) end
local function f41(a: number, b: string?): number return M.g(a) end
local function f42(a: number, b: string?): number return M.g(a) end
local function f43(a: number, b: string?): number return M.g(a) end
local function f44(a: number, b: string?): number return M.g(a) end
local function f45(a: number, b: string?): number return M.g(a) end
local function f46(a: number, b: string?): number return M.g(a) end
local function f47(a: number, b: string?): number return M.g(a) end
local function f48(a: number, b: string?): number return M.g(a) end
local function f49(a: number, b: string?): number return M.g(a) end
local function f50(a: number, b: string?): number return M.g(a) end
local function f51(a: number, b: string?): number return M.g(a) end
local function f52(a: number, b: string?): number return M.g(a) end
local function f53(a: number, b: string?): number return M.g(a) end
local function f54(a: number, b: string?): number return M.g(a) end
local function f55(a: number, b: string?): number return M.g(a) end
local function f56(a: number, b: string?): number return M.g(a) end
local function f57(a: number, b: string?): number return M.g(a) end
local function f58(a: number, b: string?): number return M.g(a) end
local function f59(a: number, b: string?): number return M.g(a) end
local function f60(a: number, b: string?): number return M.g(a) end
local function f61(a: number, b: string?): number return M.g(a) end
local function f62(a: number, b: string?): number return M.g(a) end
local function f63(a: number, b: string?): number return M.g(a) end
local function f64(a: number, b: string?): number return M.g(a) end
local function f65(a: number, b: string?): number return M.g(a) end
local function f66(a: number, b: string?): number return M.g(a) end
local function f67(a: number, b: string?): number return M.g(a) end
local function f68(a: number, b: string?): number return M.g(a) end
local function f69(a: number, b: string?): number return M.g(a) end
local function f70(a: number, b: string?): number return M.g(a) end
local function f71(a: number, b: string?): number return M.g(a) end
local function f72(a: number, b: string?): number return M.g(a) end
local function f73(a: number, b: string?): number return M.g(a) end
local function f74(a: number, b: string?): number return M.g(a) end
local function f75(a: number, b: string?): number return M.g(a) end
local function f76(a: number, b: string?): number return M.g(a) end
local function f77(a: number, b: string?): number return M.g(a) end
local function f78(a: number, b: string?): number return M.g(a) end
local function f79(a: number, b: string?): number return M.g(a) end
local function f80(a: number, b: string?): number return M.g(a) end
local function f81(a: number, b: string?): number return M.g(a) end
local function f82(a: number, b: string?): number return M.g(a) end
local function f83(a: number, b: string?): number return M.g(a) end
local function f84(a: number, b: string?): number return M.g(a) end
local function f85(a: number, b: string?): number return M.g(a) end
local function f86(a: number, b: string?): number return M.g(a) end
local function f87(a: number, b: string?): number return M.g(a) end
local function f88(a: number, b: string?): number return M.g(a) end
local function f89(a: number, b: string?): number return M.g(a) end
local function f90(a: number, b: string?): number return M.g(a) end
local function f91(a: number, b: string?): number return M.g(a) end
local function f92(a: number, b: string?): number return M.g(a) end
local function f93(a: number, b: string?): number return M.g(a) end
local function f94(a: number, b: string?): number return M.g(a) end
local function f95(a: number, b: string?): number return M.g(a) end
local function f96(a: number, b: string?): number return M.g(a) end
local function f97(a: number, b: string?): number return M.g(a) end
local function f98(a: number, b: string?): number return M.g(a) end
local function f99(a: number, b: string?): number return M.g(a) end
local function f100(a: number, b: string?): number return M.g(a) end
local function f101(a: number, b: string?): number return M.g(a) end
local function f102(a: number, b: string?): number return M.g(a) end
local function f103(a: number, b: string?): number return M.g(a) end
local function f104(a: number, b: string?): number return M.g(a) end
local function f105(a: number, b: string?): number return M.g(a) end
local function f106(a: number, b: string?): number return M.g(a) end
local function f107(a: number, b: string?): number return M.g(a) end
local function f108(a: number, b: string?): number return M.g(a) end
local function f109(a: number, b: string?): number return M.g(a) end
local function f110(a: number, b: string?): number return M.g(a) end
local function f111(a: number, b: string?): number return M.g(a) end
local function f112(a: number, b: string?): number return M.g(a) end
local function f113(a: number, b: string?): number return M.g(a) end
local function f114(a: number, b: string?): number return M.g(a) end
local function f115(a: number, b: string?): number return M.g(a) end
local function f116(a: number, b: string?): number return M.g(a) end
local function f117(a: number, b: string?): number return M.g(a) end
local function f118(a: number, b: string?): number return M.g(a) end
local function f119(a: number, b: string?): number return M.g(a) end

local doc = [==[
  a long string with ]] and ]=] in it
]==]

--[[ a long comment ]]
--[=[ another ]=]

x += 1 // 2
type T0 = { x: number, [string]: boolean }
type T1 = { x: number, [string]: boolean }
type T2 = { x: number, [string]: boolean }
type T3 = { x: number, [string]: boolean }
type T4 = { x: number, [string]: boolean }
type T5 = { x: number, [string]: boolean }
type T6 = { x: number, [string]: boolean }
type T7 = { x: number, [string]: boolean }
type T8 = { x: number, [string]: boolean }
type T9 = { x: number, [string]: boolean }
type T10 = { x: number, [string]: boolean }
type T11 = { x: number, [string]: boolean }
type T12 = { x: number, [string]: boolean }
type T13 = { x: number, [string]: boolean }
type T14 = { x: number, [string]: boolean }
type T15 = { x: number, [string]: boolean }
type T16 = { x: number, [string]: boolean }
type T17 = { x: number, [string]: boolean }
type T18 = { x: number, [string]: boolean }
type T19 = { x: number, [string]: boolean }
type T20 = { x: number, [string]: boolean }
type T21 = { x: number, [string]: boolean }
type T22 = { x: number, [string]: boolean }
type T23 = { x: number, [string]: boolean }
type T24 = { x: number, [string]: boolean }
type T25 = { x: number, [string]: boolean }
type T26 = { x: number, [string]: boolean }
type T27 = { x: number, [string]: boolean }
type T28 = { x: number, [string]: boolean }
type T29 = { x: number, [string]: boolean }
type T30 = { x: number, [string]: boolean }
type T31 = { x: number, [string]: boolean }
type T32 = { x: number, [string]: boolean }
type T33 = { x: number, [string]: boolean }
type T34 = { x: number, [string]: boolean }
type T35 = { x: number, [string]: boolean }
type T36 = { x: number, [string]: boolean }
type T37 = { x: number, [string]: boolean }
type T38 = { x: number, [string]: boolean }
type T39 = { x: number, [string]: boolean }
type T40 = { x: number, [string]: boolean }
type T41 = { x: number, [string]: boolean }
type T42 = { x: number, [string]: boolean }
type T43 = { x: number, [string]: boolean }
type T44 = { x: number, [string]: boolean }
type T45 = { x: number, [string]: boolean }
type T46 = { x: number, [string]: boolean }
type T47 = { x: number, [string]: boolean }
type T48 = { x: number, [string]: boolean }
type T49 = { x: number, [string]: boolean }
type T50 = { x: number, [string]: boolean }
type T51 = { x: number, [string]: boolean }
type T52 = { x: number, [string]: boolean }
type T53 = { x: number, [string]: boolean }
type T54 = { x: number, [string]: boolean }
type T55 = { x: number, [string]: boolean }
type T56 = { x: number, [string]: boolean }
type T57 = { x: number, [string]: boolean }
type T58 = { x: number, [string]: boolean }
type T59 = { x: number, [string]: boolean }
type T60 = { x: number, [string]: boolean }
type T61 = { x: number, [string]: boolean }
type T62 = { x: number, [string]: boolean }
type T63 = { x: number, [string]: boolean }
type T64 = { x: number, [string]: boolean }
type T65 = { x: number, [string]: boolean }
type T66 = { x: number, [string]: boolean }
type T67 = { x: number, [string]: boolean }
type T68 = { x: number, [string]: boolean }
type T69 = { x: number, [string]: boolean }
type T70 = { x: number, [string]: boolean }
type T71 = { x: number, [string]: boolean }
type T72 = { x: number, [string]: boolean }
type T73 = { x: number, [string]: boolean }
type T74 = { x: number, [string]: boolean }
type T75 = { x: number, [string]: boolean }
type T76 = { x: number, [string]: boolean }
type T77 = { x: number, [string]: boolean }
type T78 = { x: number, [string]: boolean }
type T79 = { x: number, [string]: boolean }
type T80 = { x: number, [string]: boolean }
type T81 = { x: number, [string]: boolean }
type T82 = { x: number, [string]: boolean }
type T83 = { x: number, [string]: boolean }
type T84 = { x: number, [string]: boolean }
type T85 = { x: number, [string]: boolean }
type T86 = { x: number, [string]: boolean }
type T87 = { x: number, [string]: boolean }
type T88 = { x: number, [string]: boolean }
type T89 = { x: number, [string]: boolean }
type T90 = { x: number, [string]: boolean }
type T91 = { x: number, [string]: boolean }
type T92 = { x: number, [string]: boolean }
type T93 = { x: number, [string]: boolean }
type T94 = { x: number, [string]: boolean }
type T95 = { x: number, [string]: boolean }
type T96 = { x: number, [string]: boolean }
type T97 = { x: number, [string]: boolean }
type T98 = { x: number, [string]: boolean }
type T99 = { x: number, [string]: boolean }

local tail = [=[
unclosed to the end ]] ]==]
print(0) -- ]=
print(1) -- ]=
print(2) -- ]=
print(3) -- ]=
print(4) -- ]=
print(5) -- ]=
print(6) -- ]=
print(7) -- ]=
print(8) -- ]=
print(9) -- ]=
print(10) -- ]=
print(11) -- ]=
print(12) -- ]=
print(13) -- ]=
print(14) -- ]=
print(15) -- ]=
print(16) -- ]=
print(17) -- ]=
print(18) -- ]=
print(19) -- ]=
print(20) -- ]=
print(21) -- ]=
print(22) -- ]=
print(23) -- ]=
print(24) -- ]=
print(25) -- ]=
print(26) -- ]=
print(27) -- ]=
print(28) -- ]=
print(29) -- ]=
print(30) -- ]=
print(31) -- ]=
print(32) -- ]=
print(33) -- ]=
print(34) -- ]=
print(35) -- ]=
print(36) -- ]=
print(37) -- ]=
print(38) -- ]=
print(39) -- ]=
print(40) -- ]=
print(41) -- ]=
print(42) -- ]=
print(43) -- ]=
print(44) -- ]=
print(45) -- ]=
print(46) -- ]=
print(47) -- ]=
print(48) -- ]=
print(49) -- ]=
print(50) -- ]=
print(51) -- ]=
print(52) -- ]=
print(53) -- ]=
print(54) -- ]=
print(55) -- ]=
print(56) -- ]=
print(57) -- ]=
print(58) -- ]=
print(59) -- ]=
print(60) -- ]=
print(61) -- ]=
print(62) -- ]=
print(63) -- ]=
print(64) -- ]=
print(65) -- ]=
print(66) -- ]=
print(67) -- ]=
print(68) -- ]=
print(69) -- ]=
print(70) -- ]=
print(71) -- ]=
print(72) -- ]=
print(73) -- ]=
print(74) -- ]=
print(75) -- ]=
print(76) -- ]=
print(77) -- ]=
print(78) -- ]=
print(79) -- ]=
print(80) -- ]=
print(81) -- ]=
print(82) -- ]=
print(83) -- ]=
print(84) -- ]=
print(85) -- ]=
print(86) -- ]=
print(87) -- ]=
print(88) -- ]=
print(89) -- ]=
print(90) -- ]=
print(91) -- ]=
print(92) -- ]=
print(93) -- ]=
print(94) -- ]=
print(95) -- ]=
print(96) -- ]=
print(97) -- ]=
print(98) -- ]=
print(99) -- ]=
