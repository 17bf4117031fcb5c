#pragma once

#include <string>

// The character sets a mail message can be written in. The order is fixed: settings files and the
// windows' drop-down lists store a value by its position (UTF_8 is 27, CP1252 is 15).
// HZ is also a macro of some system headers, hence the guard around the list.
#pragma push_macro("HZ")
#undef HZ
enum class TMimeChar {
    ISO_8859_1,
    ISO_8859_2,
    ISO_8859_3,
    ISO_8859_4,
    ISO_8859_5,
    ISO_8859_6,
    ISO_8859_7,
    ISO_8859_8,
    ISO_8859_9,
    ISO_8859_10,
    ISO_8859_13,
    ISO_8859_14,
    ISO_8859_15,
    CP1250,
    CP1251,
    CP1252,
    CP1253,
    CP1254,
    CP1255,
    CP1256,
    CP1257,
    CP1258,
    KOI8_R,
    CP895,
    CP852,
    UCS_2,
    UCS_4,
    UTF_8,
    UTF_7,
    UTF_7mod,
    UCS_2LE,
    UCS_4LE,
    UTF_16,
    UTF_16LE,
    UTF_32,
    UTF_32LE,
    C99,
    JAVA,
    ISO_8859_16,
    KOI8_U,
    KOI8_RU,
    CP862,
    CP866,
    MAC,
    MACCE,
    MACICE,
    MACCRO,
    MACRO,
    MACCYR,
    MACUK,
    MACGR,
    MACTU,
    MACHEB,
    MACAR,
    MACTH,
    ROMAN8,
    NEXTSTEP,
    ARMASCII,
    GEORGIAN_AC,
    GEORGIAN_PS,
    KOI8_T,
    MULELAO,
    CP1133,
    TIS620,
    CP874,
    VISCII,
    TCVN,
    ISO_IR_14,
    JIS_X0201,
    JIS_X0208,
    JIS_X0212,
    GB1988_80,
    GB2312_80,
    ISO_IR_165,
    ISO_IR_149,
    EUC_JP,
    SHIFT_JIS,
    CP932,
    ISO_2022_JP,
    ISO_2022_JP1,
    ISO_2022_JP2,
    GB2312,
    CP936,
    GB18030,
    ISO_2022_CN,
    ISO_2022_CNE,
    HZ,
    EUC_TW,
    BIG5,
    CP950,
    BIG5_HKSCS,
    EUC_KR,
    CP949,
    CP1361,
    ISO_2022_KR,
    CP737,
    CP775,
    CP853,
    CP855,
    CP857,
    CP858,
    CP860,
    CP861,
    CP863,
    CP864,
    CP865,
    CP869,
    CP1125
};
#pragma pop_macro("HZ")

inline constexpr int QuantidadeMimeChar = 108;

// Value name ("UTF_8"), as the drop-down lists show it.
std::string MimeCharNome(TMimeChar Valor);
// Name for the Content-Type charset parameter and encoded words ("utf-8", "windows-1252").
std::string MimeCharNomeMime(TMimeChar Valor);
// The value at a position of the list; throws EConvertError outside 0..107.
TMimeChar MimeCharDeIndice(int Indice);

// Converts the system's text (UTF-8) into the character set. Characters the set lacks become "?".
// Throws std::runtime_error when the system cannot convert into that set at all.
std::string ConverterParaMimeChar(const std::string& TextoUtf8, TMimeChar Destino);
