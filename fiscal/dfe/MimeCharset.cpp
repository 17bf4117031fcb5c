/*
 * Converts UTF-8 text into the character sets of mail messages and gives the names of those sets.
 * A constant table, indexed by the position of the enumerator, links a set to its display name,
 * its iconv name and its MIME name, and Linha is the checked way into it. ConverterParaMimeChar
 * handles two sets without iconv and sends the others through a descriptor that it opens and
 * closes within the call, so no conversion state passes from one call to the next.
 */
#include "fiscal/dfe/MimeCharset.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Excecoes.h"

namespace {

// One set under its different names. They can differ: CP852 is "CP852" for iconv but "ibm852" in a
// mail header, and UTF_7mod is opened as "UTF-7-IMAP" yet announced as "utf-7".
struct TLinhaMimeChar {
    // Linha does not compare this value; it finds a row by position, so the field just shows which
    // enumerator the row belongs to.
    TMimeChar Valor;
    const char* Nome;
    const char* NomeIconv;
    const char* NomeMime;
};

#pragma push_macro("HZ")
#undef HZ
// The rows must stand in the order of the enumerators. Two swapped rows would still compile and
// would silently give both sets the wrong names and the wrong conversion. A new set needs its
// enumerator, its row at the same position and a higher QuantidadeMimeChar.
constexpr TLinhaMimeChar Tabela[] = {
    {TMimeChar::ISO_8859_1, "ISO_8859_1", "ISO-8859-1", "iso-8859-1"},
    {TMimeChar::ISO_8859_2, "ISO_8859_2", "ISO-8859-2", "iso-8859-2"},
    {TMimeChar::ISO_8859_3, "ISO_8859_3", "ISO-8859-3", "iso-8859-3"},
    {TMimeChar::ISO_8859_4, "ISO_8859_4", "ISO-8859-4", "iso-8859-4"},
    {TMimeChar::ISO_8859_5, "ISO_8859_5", "ISO-8859-5", "iso-8859-5"},
    {TMimeChar::ISO_8859_6, "ISO_8859_6", "ISO-8859-6", "iso-8859-6"},
    {TMimeChar::ISO_8859_7, "ISO_8859_7", "ISO-8859-7", "iso-8859-7"},
    {TMimeChar::ISO_8859_8, "ISO_8859_8", "ISO-8859-8", "iso-8859-8"},
    {TMimeChar::ISO_8859_9, "ISO_8859_9", "ISO-8859-9", "iso-8859-9"},
    {TMimeChar::ISO_8859_10, "ISO_8859_10", "ISO-8859-10", "iso-8859-10"},
    {TMimeChar::ISO_8859_13, "ISO_8859_13", "ISO-8859-13", "iso-8859-13"},
    {TMimeChar::ISO_8859_14, "ISO_8859_14", "ISO-8859-14", "iso-8859-14"},
    {TMimeChar::ISO_8859_15, "ISO_8859_15", "ISO-8859-15", "iso-8859-15"},
    {TMimeChar::CP1250, "CP1250", "CP1250", "windows-1250"},
    {TMimeChar::CP1251, "CP1251", "CP1251", "windows-1251"},
    {TMimeChar::CP1252, "CP1252", "CP1252", "windows-1252"},
    {TMimeChar::CP1253, "CP1253", "CP1253", "windows-1253"},
    {TMimeChar::CP1254, "CP1254", "CP1254", "windows-1254"},
    {TMimeChar::CP1255, "CP1255", "CP1255", "windows-1255"},
    {TMimeChar::CP1256, "CP1256", "CP1256", "windows-1256"},
    {TMimeChar::CP1257, "CP1257", "CP1257", "windows-1257"},
    {TMimeChar::CP1258, "CP1258", "CP1258", "windows-1258"},
    {TMimeChar::KOI8_R, "KOI8_R", "KOI8-R", "koi8-r"},
    {TMimeChar::CP895, "CP895", "CP895", "cp895"},
    {TMimeChar::CP852, "CP852", "CP852", "ibm852"},
    {TMimeChar::UCS_2, "UCS_2", "UCS-2", "ucs-2"},
    {TMimeChar::UCS_4, "UCS_4", "UCS-4", "ucs-4"},
    {TMimeChar::UTF_8, "UTF_8", "UTF-8", "utf-8"},
    {TMimeChar::UTF_7, "UTF_7", "UTF-7", "utf-7"},
    {TMimeChar::UTF_7mod, "UTF_7mod", "UTF-7-IMAP", "utf-7"},
    {TMimeChar::UCS_2LE, "UCS_2LE", "UCS-2LE", "ucs-2le"},
    {TMimeChar::UCS_4LE, "UCS_4LE", "UCS-4LE", "ucs-4le"},
    {TMimeChar::UTF_16, "UTF_16", "UTF-16", "utf-16"},
    {TMimeChar::UTF_16LE, "UTF_16LE", "UTF-16LE", "utf-16le"},
    {TMimeChar::UTF_32, "UTF_32", "UTF-32", "utf-32"},
    {TMimeChar::UTF_32LE, "UTF_32LE", "UTF-32LE", "utf-32le"},
    {TMimeChar::C99, "C99", "C99", "c99"},
    {TMimeChar::JAVA, "JAVA", "JAVA", "java"},
    {TMimeChar::ISO_8859_16, "ISO_8859_16", "ISO-8859-16", "iso-8859-16"},
    {TMimeChar::KOI8_U, "KOI8_U", "KOI8-U", "koi8-u"},
    {TMimeChar::KOI8_RU, "KOI8_RU", "KOI8-RU", "koi8-ru"},
    {TMimeChar::CP862, "CP862", "CP862", "ibm862"},
    {TMimeChar::CP866, "CP866", "CP866", "ibm866"},
    {TMimeChar::MAC, "MAC", "MACINTOSH", "macintosh"},
    {TMimeChar::MACCE, "MACCE", "MAC-CENTRALEUROPE", "mac-centraleurope"},
    {TMimeChar::MACICE, "MACICE", "MAC-IS", "mac-is"},
    {TMimeChar::MACCRO, "MACCRO", "MACCROATIAN", "maccroatian"},
    {TMimeChar::MACRO, "MACRO", "MACROMANIAN", "macromanian"},
    {TMimeChar::MACCYR, "MACCYR", "MAC-CYRILLIC", "mac-cyrillic"},
    {TMimeChar::MACUK, "MACUK", "MAC-UK", "mac-uk"},
    {TMimeChar::MACGR, "MACGR", "MACGREEK", "macgreek"},
    {TMimeChar::MACTU, "MACTU", "MACTURKISH", "macturkish"},
    {TMimeChar::MACHEB, "MACHEB", "MACHEBREW", "machebrew"},
    {TMimeChar::MACAR, "MACAR", "MACARABIC", "macarabic"},
    {TMimeChar::MACTH, "MACTH", "MACTHAI", "macthai"},
    {TMimeChar::ROMAN8, "ROMAN8", "HP-ROMAN8", "hp-roman8"},
    {TMimeChar::NEXTSTEP, "NEXTSTEP", "NEXTSTEP", "nextstep"},
    {TMimeChar::ARMASCII, "ARMASCII", "ARMSCII-8", "armscii-8"},
    {TMimeChar::GEORGIAN_AC, "GEORGIAN_AC", "GEORGIAN-ACADEMY", "georgian-academy"},
    {TMimeChar::GEORGIAN_PS, "GEORGIAN_PS", "GEORGIAN-PS", "georgian-ps"},
    {TMimeChar::KOI8_T, "KOI8_T", "KOI8-T", "koi8-t"},
    {TMimeChar::MULELAO, "MULELAO", "MULELAO-1", "mulelao-1"},
    {TMimeChar::CP1133, "CP1133", "CP1133", "cp1133"},
    {TMimeChar::TIS620, "TIS620", "TIS-620", "tis-620"},
    {TMimeChar::CP874, "CP874", "CP874", "cp874"},
    {TMimeChar::VISCII, "VISCII", "VISCII", "viscii"},
    {TMimeChar::TCVN, "TCVN", "TCVN", "tcvn"},
    {TMimeChar::ISO_IR_14, "ISO_IR_14", "ISO-IR-14", "iso-ir-14"},
    {TMimeChar::JIS_X0201, "JIS_X0201", "JIS_X0201", "jis_x0201"},
    {TMimeChar::JIS_X0208, "JIS_X0208", "JIS_X0208", "jis_x0208"},
    {TMimeChar::JIS_X0212, "JIS_X0212", "JIS_X0212", "jis_x0212"},
    {TMimeChar::GB1988_80, "GB1988_80", "GB_1988-80", "gb_1988-80"},
    {TMimeChar::GB2312_80, "GB2312_80", "GB_2312-80", "gb_2312-80"},
    {TMimeChar::ISO_IR_165, "ISO_IR_165", "ISO-IR-165", "iso-ir-165"},
    {TMimeChar::ISO_IR_149, "ISO_IR_149", "ISO-IR-149", "iso-ir-149"},
    {TMimeChar::EUC_JP, "EUC_JP", "EUC-JP", "euc-jp"},
    {TMimeChar::SHIFT_JIS, "SHIFT_JIS", "SHIFT_JIS", "shift_jis"},
    {TMimeChar::CP932, "CP932", "CP932", "cp932"},
    {TMimeChar::ISO_2022_JP, "ISO_2022_JP", "ISO-2022-JP", "iso-2022-jp"},
    {TMimeChar::ISO_2022_JP1, "ISO_2022_JP1", "ISO-2022-JP-1", "iso-2022-jp-1"},
    {TMimeChar::ISO_2022_JP2, "ISO_2022_JP2", "ISO-2022-JP-2", "iso-2022-jp-2"},
    {TMimeChar::GB2312, "GB2312", "GB2312", "gb2312"},
    {TMimeChar::CP936, "CP936", "CP936", "cp936"},
    {TMimeChar::GB18030, "GB18030", "GB18030", "gb18030"},
    {TMimeChar::ISO_2022_CN, "ISO_2022_CN", "ISO-2022-CN", "iso-2022-cn"},
    {TMimeChar::ISO_2022_CNE, "ISO_2022_CNE", "ISO-2022-CN-EXT", "iso-2022-cn-ext"},
    {TMimeChar::HZ, "HZ", "HZ", "hz"},
    {TMimeChar::EUC_TW, "EUC_TW", "EUC-TW", "euc-tw"},
    {TMimeChar::BIG5, "BIG5", "BIG5", "big5"},
    {TMimeChar::CP950, "CP950", "CP950", "cp950"},
    {TMimeChar::BIG5_HKSCS, "BIG5_HKSCS", "BIG5-HKSCS", "big5-hkscs"},
    {TMimeChar::EUC_KR, "EUC_KR", "EUC-KR", "euc-kr"},
    {TMimeChar::CP949, "CP949", "CP949", "cp949"},
    {TMimeChar::CP1361, "CP1361", "CP1361", "cp1361"},
    {TMimeChar::ISO_2022_KR, "ISO_2022_KR", "ISO-2022-KR", "iso-2022-kr"},
    {TMimeChar::CP737, "CP737", "CP737", "ibm737"},
    {TMimeChar::CP775, "CP775", "CP775", "ibm775"},
    {TMimeChar::CP853, "CP853", "CP853", "ibm853"},
    {TMimeChar::CP855, "CP855", "CP855", "ibm855"},
    {TMimeChar::CP857, "CP857", "CP857", "ibm857"},
    {TMimeChar::CP858, "CP858", "CP858", "ibm858"},
    {TMimeChar::CP860, "CP860", "CP860", "ibm860"},
    {TMimeChar::CP861, "CP861", "CP861", "ibm861"},
    {TMimeChar::CP863, "CP863", "CP863", "ibm863"},
    {TMimeChar::CP864, "CP864", "CP864", "ibm864"},
    {TMimeChar::CP865, "CP865", "CP865", "ibm865"},
    {TMimeChar::CP869, "CP869", "CP869", "ibm869"},
    {TMimeChar::CP1125, "CP1125", "CP1125", "cp1125"},
};
#pragma pop_macro("HZ")
// Catches a row that was added or removed without adjusting the count, but not a row in the wrong
// place.
static_assert(std::size(Tabela) == QuantidadeMimeChar);

const TLinhaMimeChar& Linha(TMimeChar Valor) {
    // The unsigned cast turns a negative value into a huge one, so the single comparison below
    // covers both ends of the range.
    auto i = static_cast<size_t>(Valor);
    if (i >= std::size(Tabela)) throw EConvertError("Character set out of range: " + std::to_string(i));
    return Tabela[i];
}

// Length of the UTF-8 sequence that starts with this byte (1 for a stray byte, which then converts to "?").
size_t TamanhoUtf8(unsigned char c) {
    // Lead bytes F0 to F7 open four bytes. The bounds are tested from the top down, so the later
    // tests rely on the earlier ones having returned.
    if (c >= 0xF0 && c < 0xF8) return 4;
    // F8 to FF also arrive here, since the test above turned them away, and count as one stray
    // byte. E2, which opens the euro sign, gives 3.
    if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

}  // namespace

// An out-of-range value raises EConvertError in Linha instead of reading past the table; the MIME
// name below has the same protection.
std::string MimeCharNome(TMimeChar Valor) { return Linha(Valor).Nome; }
std::string MimeCharNomeMime(TMimeChar Valor) { return Linha(Valor).NomeMime; }

TMimeChar MimeCharDeIndice(int Indice) {
    // Checked while still a signed int, so a damaged setting such as -1 or 108 is reported with
    // the permitted range; 107, the last position, passes.
    if (Indice < 0 || Indice >= QuantidadeMimeChar)
        throw EConvertError("Character set index out of range: " + std::to_string(Indice) + " (0 to " +
                            std::to_string(QuantidadeMimeChar - 1) + ")");
    return static_cast<TMimeChar>(Indice);
}

std::string ConverterParaMimeChar(const std::string& TextoUtf8, TMimeChar Destino) {
    // The text is already in this set and goes back byte for byte, without the "?" replacement
    // done further down.
    if (Destino == TMimeChar::UTF_8) return TextoUtf8;
    // This set bypasses iconv, so what happens to characters it lacks is decided by Utf8ParaAnsi
    // and not by the loop below.
    if (Destino == TMimeChar::CP1252) return Utf8ParaAnsi(TextoUtf8);
    const TLinhaMimeChar& linha = Linha(Destino);
    iconv_t cd = iconv_open(linha.NomeIconv, "UTF-8");
    // iconv_open reports failure with the value -1, not with null, so this test has to come before
    // the guard takes the descriptor.
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("Character set not supported for conversion: ") + linha.Nome);
    // Closes the descriptor on every way out, including an exception thrown while the result
    // grows.
    std::unique_ptr<void, int (*)(iconv_t)> guarda(cd, iconv_close);

    std::string saida;
    char buffer[4096];
    // iconv wants a non-const pointer although it leaves the input bytes alone. It moves entrada
    // forward and lowers resta by what it consumed, which is how the loop knows where to go on.
    char* entrada = const_cast<char*>(TextoUtf8.data());
    size_t resta = TextoUtf8.size();
    while (resta > 0) {
        char* destino = buffer;
        size_t livre = sizeof buffer;
        size_t r = iconv(cd, &entrada, &resta, &destino, &livre);
        // Even a failed call may have converted the characters before the one it stopped at, so
        // its output is kept before the result is examined.
        saida.append(buffer, static_cast<size_t>(destino - buffer));
        // E2BIG just means that the buffer is full: the next pass continues with an emptied one.
        // After a success resta is 0 and the loop ends.
        if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
        // An unmappable or broken character: skip it and write "?" in its place.
        size_t n = std::min(TamanhoUtf8(static_cast<unsigned char>(*entrada)), resta);
        // The skip covers at least one byte, so the loop advances, and at most what is left, so a
        // sequence cut off at the end of the text does not run past it. For "a€b" to ISO-8859-1,
        // three bytes are skipped and the result is "a?b".
        entrada += n;
        resta -= n;
        // The question mark goes through the same descriptor so that it comes out in the target
        // set, for instance as two bytes in UTF-16, and respects the current shift state.
        char interrogacao[] = "?";
        char* origem = interrogacao;
        size_t um = 1;
        destino = buffer;
        livre = sizeof buffer;
        iconv(cd, &origem, &um, &destino, &livre);
        saida.append(buffer, static_cast<size_t>(destino - buffer));
    }
    // Flush the shift state of stateful sets (ISO-2022 and the like).
    char* destino = buffer;
    size_t livre = sizeof buffer;
    // Null input asks iconv for the bytes that lead back to the initial state. ISO-2022-JP text
    // ending in Japanese characters gets its return to ASCII here; without it, whatever follows
    // the result would be read in the wrong set.
    if (iconv(cd, nullptr, nullptr, &destino, &livre) != static_cast<size_t>(-1))
        saida.append(buffer, static_cast<size_t>(destino - buffer));
    return saida;
}
