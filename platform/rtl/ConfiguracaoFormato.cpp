/*
 * Holds the process-wide number and date settings, derives them from a C library locale, and
 * formats or parses values with them. Locale names come from the environment, newlocale loads
 * them, and the reported separators and strftime patterns are translated into FormatDateTime's
 * letters. The formatting helpers take copies of the settings under a mutex and then work without
 * the lock. Whatever cannot be translated leaves the default member values in place.
 */
#include "platform/rtl/ConfiguracaoFormato.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Built on first use, so the settings can also be reached while other static objects are being
// initialised.
std::mutex& TravaConfiguracao() {
    static std::mutex trava;
    return trava;
}

// Hands out a bare reference: callers must hold TravaConfiguracao for as long as they use it.
TConfiguracaoFormato& ConfiguracaoAtual() {
    static TConfiguracaoFormato configuracao;
    return configuracao;
}

// Accepts one visible ASCII character, 0x21 to 0x7E. An empty text, a blank or a multi-byte
// separator is refused, since the settings store a single char.
bool SeparadorUtil(const std::string& Texto) {
    return Texto.size() == 1 && static_cast<unsigned char>(Texto[0]) > ' ' &&
           static_cast<unsigned char>(Texto[0]) < 0x7f;
}

// strftime conversions to FormatDateTime letters; an unknown conversion makes the pattern unusable.
struct Conversao {
    char letra;
    const char* padrao;
};
constexpr Conversao Conversoes[] = {
    {'d', "dd"}, {'e', "d"}, {'m', "mm"}, {'Y', "yyyy"}, {'y', "yy"},       {'D', "mm/dd/yy"}, {'F', "yyyy-mm-dd"},
    {'H', "hh"}, {'k', "h"}, {'M', "nn"}, {'S', "ss"},   {'T', "hh:nn:ss"}, {'R', "hh:nn"},
};

// "%d/%m/%Y" becomes "dd/mm/yyyy". Bare letters are refused because FormatDateTime would read them
// as pattern letters. On false, Padrao may hold a partly translated pattern.
bool TraduzirPadrao(const std::string& Formato, std::string& Padrao) {
    Padrao.clear();
    for (size_t i = 0; i < Formato.size(); ++i) {
        char c = Formato[i];
        if (c != '%') {
            if (std::isalpha(static_cast<unsigned char>(c))) return false;
            Padrao += c;
            continue;
        }
        if (++i >= Formato.size()) return false;
        const Conversao* achada = nullptr;
        for (const auto& conv : Conversoes)
            if (conv.letra == Formato[i]) achada = &conv;
        if (!achada) return false;
        Padrao += achada->padrao;
    }
    return !Padrao.empty();
}

// A date pattern keeps its own separator character as "/", the placeholder of the date separator.
bool PadraoDeData(const std::string& Formato, std::string& Padrao, char& Separador) {
    if (!TraduzirPadrao(Formato, Padrao)) return false;
    Separador = 0;
    // "%d.%m.%Y" arrives here as "dd.mm.yyyy" and leaves as "dd/mm/yyyy" with Separador '.'. Mixed
    // separators, blanks, or no separator at all make the pattern unusable.
    for (char& c : Padrao) {
        if (std::isalpha(static_cast<unsigned char>(c))) continue;
        if (Separador == 0) Separador = c;
        if (c != Separador || !SeparadorUtil(std::string(1, c))) return false;
        c = '/';
    }
    return Separador != 0;
}

// The first name that is set and not empty wins, so the caller's order is the precedence.
std::string VariavelDeLocal(std::initializer_list<const char*> Nomes) {
    for (const char* nome : Nomes)
        if (const char* valor = std::getenv(nome); valor && *valor) return valor;
    return "";
}

bool LocalNeutro(const std::string& Nome) {
    return Nome.empty() || Nome == "C" || Nome == "POSIX" || Nome.rfind("C.", 0) == 0;
}

struct LiberaLocal {
    void operator()(locale_t local) const { freelocale(local); }
};
using LocalPtr = std::unique_ptr<std::remove_pointer_t<locale_t>, LiberaLocal>;

}  // namespace

TConfiguracaoFormato ConfiguracaoFormato() {
    // The copy for the caller is made before the lock is released.
    std::lock_guard trava(TravaConfiguracao());
    return ConfiguracaoAtual();
}

void DefinirConfiguracaoFormato(const TConfiguracaoFormato& Configuracao) {
    std::lock_guard trava(TravaConfiguracao());
    ConfiguracaoAtual() = Configuracao;
}

TConfiguracaoFormato ConfiguracaoFormatoDeLocal(const std::string& SeparadorDecimal, const std::string& SeparadorMilhar,
                                                const std::string& FormatoData, const std::string& FormatoHora) {
    TConfiguracaoFormato c;
    if (SeparadorUtil(SeparadorDecimal)) c.SeparadorDecimal = SeparadorDecimal[0];
    // The two separators must differ. With decimal "." and no usable thousands separator, the
    // default '.' would clash, so ',' is taken; with decimal "," the default '.' stays.
    if (SeparadorUtil(SeparadorMilhar) && SeparadorMilhar[0] != c.SeparadorDecimal)
        c.SeparadorMilhar = SeparadorMilhar[0];
    else if (c.SeparadorMilhar == c.SeparadorDecimal)
        c.SeparadorMilhar = c.SeparadorDecimal == '.' ? ',' : '.';
    std::string padrao;
    char separador = 0;
    if (PadraoDeData(FormatoData, padrao, separador)) {
        c.DataCurta = padrao;
        c.SeparadorData = separador;
    }
    // Separators of the time pattern stay as they are: "%T" gives "hh:nn:ss". A pattern with a
    // conversion outside the table, such as "%p", keeps the default.
    if (TraduzirPadrao(FormatoHora, padrao)) c.HoraLonga = padrao;
    return c;
}

TConfiguracaoFormato ConfiguracaoFormatoDoSistema() {
    std::string numeros = VariavelDeLocal({"LC_ALL", "LC_NUMERIC", "LANG"});
    std::string datas = VariavelDeLocal({"LC_ALL", "LC_TIME", "LANG"});
    if (LocalNeutro(numeros) && LocalNeutro(datas)) return {};
    LocalPtr local(newlocale(LC_NUMERIC_MASK, LocalNeutro(numeros) ? "C" : numeros.c_str(), nullptr));
    if (!local) return {};
    // On success newlocale takes over the base locale, so only completo may free it; on failure
    // the base is untouched and local still frees it. Hence the release comes after the check.
    LocalPtr completo(newlocale(LC_TIME_MASK, LocalNeutro(datas) ? "C" : datas.c_str(), local.get()));
    if (!completo) return {};
    local.release();  // newlocale took it over
    TConfiguracaoFormato brasileira;
    TConfiguracaoFormato lida =
        ConfiguracaoFormatoDeLocal(nl_langinfo_l(RADIXCHAR, completo.get()), nl_langinfo_l(THOUSEP, completo.get()),
                                   nl_langinfo_l(D_FMT, completo.get()), nl_langinfo_l(T_FMT, completo.get()));
    // A neutral half keeps the Brazilian values of its own kind.
    if (LocalNeutro(numeros)) {
        // The neutral half was loaded as "C", whose decimal point would otherwise replace the
        // Brazilian comma.
        lida.SeparadorDecimal = brasileira.SeparadorDecimal;
        lida.SeparadorMilhar = brasileira.SeparadorMilhar;
    }
    if (LocalNeutro(datas)) {
        // Likewise, the "C" date pattern puts the month first and would otherwise be used.
        lida.SeparadorData = brasileira.SeparadorData;
        lida.DataCurta = brasileira.DataCurta;
        lida.HoraLonga = brasileira.HoraLonga;
    }
    return lida;
}

std::string FormatarNumeroSistema(const std::string& Mascara, double Valor) {
    TConfiguracaoFormato c = ConfiguracaoFormato();
    return FormatFloat(Mascara, Valor, c.SeparadorDecimal, c.SeparadorMilhar);
}

std::string FormatarDataSistema(const std::string& Mascara, TDateTime Data) {
    const char separador = ConfiguracaoFormato().SeparadorData;
    std::string padrao;
    char aspa = 0;
    // Each "/" outside quotes becomes a quoted literal: with separator '.', dd/mm/yyyy turns into
    // dd"."mm"."yyyy. Quoting keeps FormatDateTime from interpreting the character; a double quote
    // as separator is itself put in single quotes. Quoted parts of the mask pass through
    // unchanged.
    for (char c : Mascara) {
        if (aspa) {
            if (c == aspa) aspa = 0;
            padrao += c;
        } else if (c == '"' || c == '\'') {
            aspa = c;
            padrao += c;
        } else if (c == '/') {
            padrao += separador == '"' ? std::string("'\"'") : std::string("\"") + separador + "\"";
        } else {
            padrao += c;
        }
    }
    return FormatDateTime(padrao, Data);
}

std::string DataCurtaSistema(TDateTime Data) { return FormatarDataSistema(ConfiguracaoFormato().DataCurta, Data); }

std::string DataHoraParaTextoSistema(TDateTime Data) {
    TConfiguracaoFormato c = ConfiguracaoFormato();
    double dia = std::trunc(Data);
    // TimeOf rounds to the millisecond, so a smaller remainder counts as midnight. 0.5 gives only
    // the time, 12:00:00, while 0 gives the date 30/12/1899.
    bool temHora = TimeOf(Data) != 0;
    if (dia == 0 && temHora) return FormatarDataSistema(c.HoraLonga, Data);
    std::string texto = FormatarDataSistema(c.DataCurta, Data);
    if (temHora) texto += " " + FormatarDataSistema(c.HoraLonga, Data);
    return texto;
}

std::string DecimalParaTextoSistema(double Valor) {
    return DecimalParaTexto(Valor, ConfiguracaoFormato().SeparadorDecimal);
}

double TextoParaDecimalSistema(const std::string& Texto) {
    const char separador = ConfiguracaoFormato().SeparadorDecimal;
    const std::string t = Trim(Texto);
    // False past the end of the text, so the loops below need no bounds check of their own.
    const auto digito = [&](size_t i) { return i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); };
    // The C form of the text, for from_chars, which reads no sign "+".
    std::string c;
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') c += '-';
        ++i;
    }
    bool temDigito = false, temSeparador = false;
    // With ',' as separator, "-1,5" is rebuilt as "-1.5". "1.234,5" stops at the "." and is
    // refused below because text remains.
    for (; i < t.size(); ++i) {
        if (digito(i)) {
            temDigito = true;
            c += t[i];
        } else if (t[i] == separador && !temSeparador) {
            temSeparador = true;
            c += '.';
        } else {
            break;
        }
    }
    if (temDigito && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) c += t[i++];
        // An exponent without digits, as in "1e", invalidates the whole number; clearing the flag
        // sends it to the error below.
        if (!digito(i)) temDigito = false;
        while (digito(i)) c += t[i++];
    }
    double valor = 0;
    // Refuses a text without digits, one not read to its end, and one whose value from_chars
    // cannot represent.
    if (!temDigito || i != t.size() || std::from_chars(c.data(), c.data() + c.size(), valor).ec != std::errc() ||
        !std::isfinite(valor))
        throw EConvertError("'" + Texto + "' não é um valor de ponto flutuante válido");
    return valor;
}
