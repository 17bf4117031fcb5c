/*
 * Turns the text of one tag into a value for the model. Most readers leave the conversion to
 * Leitor.rCampo and its field type, while TextoInteiro and TextoParaHora parse the text themselves
 * and raise EConvertError when it does not fit.
 */
#include "fiscal/cte/pcteCTeR_regras.h"

#include <charconv>

#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace cte::leitura {

namespace {

// One to two digits from Texto[de]; advances de. False when there is no digit there.
bool Parte(const std::string& Texto, size_t& de, int& Valor) {
    // Stops after two digits even if more follow: "123" gives 12 and leaves de on the 3, for the
    // caller to reject.
    size_t fim = de;
    while (fim < Texto.size() && fim - de < 2 && Texto[fim] >= '0' && Texto[fim] <= '9') ++fim;
    if (fim == de) return false;
    Valor = std::stoi(Texto.substr(de, fim - de));
    de = fim;
    return true;
}

}  // namespace

std::string Texto(TLeitor& Leitor, const std::string& TAG, const std::string& Parada) {
    return Leitor.rCampo(tcStr, TAG, Parada).ToString();
}

int32_t Inteiro(TLeitor& Leitor, const std::string& TAG) {
    return static_cast<int32_t>(Leitor.rCampo(tcInt, TAG).ToInt64());
}

int32_t TextoInteiro(TLeitor& Leitor, const std::string& TAG) {
    const std::string texto = Trim(Texto(Leitor, TAG));
    const char* inicio = texto.data();
    const char* fim = texto.data() + texto.size();
    // std::from_chars takes a minus sign but no plus sign, so the plus is skipped by hand.
    if (inicio != fim && *inicio == '+') ++inicio;
    int32_t valor = 0;
    auto [parou, ec] = std::from_chars(inicio, fim, valor);
    // Testing parou refuses trailing text such as "12a", and ec also reports numbers beyond 32
    // bits, such as 2147483648.
    if (inicio == fim || ec != std::errc() || parou != fim)
        throw EConvertError("Não foi possível converter o texto '" + texto + "' da tag " + TAG + " em número inteiro");
    return valor;
}

double Moeda(TLeitor& Leitor, const std::string& TAG, TpcnTipoCampo Casas) {
    return ArredondarDecimal(Real(Leitor, TAG, Casas), 4);
}

double Real(TLeitor& Leitor, const std::string& TAG, TpcnTipoCampo Casas) {
    return Leitor.rCampo(Casas, TAG).ToDouble();
}

TDateTime Data(TLeitor& Leitor, const std::string& TAG) { return Leitor.rCampo(tcDat, TAG).ToDateTime(); }

TDateTime DataHora(TLeitor& Leitor, const std::string& TAG) { return Leitor.rCampo(tcDatHor, TAG).ToDateTime(); }

TDateTime TextoParaHora(const std::string& Texto) {
    const std::string t = Trim(Texto);
    int h = 0, m = 0, s = 0;
    size_t p = 0;
    // The order of the tests keeps t[p++] inside the text. "8:5" gives h = 8 and m = 5, while "8"
    // fails for lack of a colon.
    bool ok = Parte(t, p, h) && p < t.size() && t[p++] == ':' && Parte(t, p, m);
    if (ok && p < t.size()) ok = t[p++] == ':' && Parte(t, p, s);
    TDateTime hora = 0;
    // Leftover text fails too: "10:30:150" reads 15 seconds and stops before the last 0.
    if (!ok || p != t.size() || !TryEncodeTime(h, m, s, 0, hora))
        throw EConvertError("'" + Texto + "' não é uma hora válida");
    return hora;
}

}  // namespace cte::leitura
