/*
 * Fetches single fields from TLeitor by a layout row's tag and converts them to the model's types.
 * Most readers fix the field type themselves; Real hands over the whole row, and Moeda builds on
 * it. TextoInteiro and TextoParaHora are the strict ones, throwing EConvertError on malformed
 * text.
 */
#include "fiscal/xml/LeitorLayout.h"

#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace leitura {

namespace {

// One to two digits from Texto[de]; advances de. False when there is no digit there.
bool Parte(const std::string& Texto, size_t& de, int& Valor) {
    // A third digit is left unread, so the caller's ":" or end check refuses "123:00". On failure
    // neither de nor Valor changes.
    size_t fim = de;
    while (fim < Texto.size() && fim - de < 2 && Texto[fim] >= '0' && Texto[fim] <= '9') ++fim;
    if (fim == de) return false;
    Valor = std::stoi(Texto.substr(de, fim - de));
    de = fim;
    return true;
}

}  // namespace

std::string Texto(TLeitor& Leitor, const TCampoLayout& Campo, const TGrupoLayout* Parada) {
    return Leitor.rCampo(tcStr, Campo.TAG, Parada ? Parada->TAG : "").ToString();
}

std::string Bruto(TLeitor& Leitor, const TCampoLayout& Campo) { return Leitor.rCampo(tcEsp, Campo.TAG).ToString(); }

int32_t Inteiro(TLeitor& Leitor, const TCampoLayout& Campo) {
    return static_cast<int32_t>(Leitor.rCampo(tcInt, Campo.TAG).ToInt64());
}

// Goes through the text reading rather than tcInt, which would keep just the digits: "12a" must
// fail here, not read as 12.
int32_t TextoInteiro(TLeitor& Leitor, const TCampoLayout& Campo) {
    const std::string texto = Trim(Texto(Leitor, Campo));
    int32_t valor = 0;
    if (!TentarTextoParaInteiro(texto, valor))
        throw EConvertError("Não foi possível converter o texto '" + texto + "' da tag " + Campo.TAG +
                            " em número inteiro");
    return valor;
}

double Moeda(TLeitor& Leitor, const TCampoLayout& Campo) { return ArredondarDecimal(Real(Leitor, Campo), 4); }

double Real(TLeitor& Leitor, const TCampoLayout& Campo) { return Leitor.rCampo(Campo).ToDouble(); }

TDateTime Data(TLeitor& Leitor, const TCampoLayout& Campo) { return Leitor.rCampo(tcDat, Campo.TAG).ToDateTime(); }

// The type is fixed because DtH also accepts rows whose layout type is tcStr.
TDateTime DataHora(TLeitor& Leitor, const TCampoLayout& Campo) {
    return Leitor.rCampo(tcDatHor, Campo.TAG).ToDateTime();
}

TDateTime Hora(TLeitor& Leitor, const TCampoLayout& Campo) { return Leitor.rCampo(tcHor, Campo.TAG).ToDateTime(); }

TDateTime TextoParaHora(const std::string& Texto) {
    const std::string t = Trim(Texto);
    int h = 0, m = 0, s = 0;
    size_t p = 0;
    // Each bounds test must come before the t[p++] it guards. "8:5" gives h = 8, m = 5 and leaves
    // p at the end, so the seconds stay 0.
    bool ok = Parte(t, p, h) && p < t.size() && t[p++] == ':' && Parte(t, p, m);
    // Once anything follows the minutes, a colon and seconds are required: "8:05:" fails.
    if (ok && p < t.size()) ok = t[p++] == ':' && Parte(t, p, s);
    TDateTime hora = 0;
    // Leftover text is refused by the position test; two digits reach 99, so the ranges are left
    // to TryEncodeTime.
    if (!ok || p != t.size() || !TryEncodeTime(h, m, s, 0, hora))
        throw EConvertError("'" + Texto + "' não é uma hora válida");
    return hora;
}

}  // namespace leitura
