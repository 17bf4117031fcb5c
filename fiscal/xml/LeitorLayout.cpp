#include "fiscal/xml/LeitorLayout.h"

#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace leitura {

namespace {

// One to two digits from Texto[de]; advances de. False when there is no digit there.
bool Parte(const std::string& Texto, size_t& de, int& Valor) {
    size_t fim = de;
    while (fim < Texto.size() && fim - de < 2 && Texto[fim] >= '0' && Texto[fim] <= '9') ++fim;
    if (fim == de) return false;
    Valor = std::stoi(Texto.substr(de, fim - de));
    de = fim;
    return true;
}

// The UTC offset that ends an ISO date-time "yyyy-mm-ddThh:mm:ss": "-02:00" as written, "Z" as "+00:00"; its
// minutes east of UTC. False when the text ends in no offset.
bool FusoDoTexto(const std::string& Texto, std::string& Fuso, int& Minutos) {
    constexpr size_t fimDaHora = 19;
    if (Texto.size() == fimDaHora + 1 && Texto[fimDaHora] == 'Z') {
        Fuso = "+00:00";
        Minutos = 0;
        return true;
    }
    if (Texto.size() != fimDaHora + 6) return false;
    const std::string f = Texto.substr(fimDaHora);
    const auto digito = [&](size_t i) { return f[i] >= '0' && f[i] <= '9'; };
    if ((f[0] != '+' && f[0] != '-') || !digito(1) || !digito(2) || f[3] != ':' || !digito(4) || !digito(5))
        return false;
    Fuso = f;
    Minutos = ((f[1] - '0') * 10 + (f[2] - '0')) * 60 + (f[4] - '0') * 10 + (f[5] - '0');
    if (f[0] == '-') Minutos = -Minutos;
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

TDateTime DataHora(TLeitor& Leitor, const TCampoLayout& Campo) {
    const TDateTime valor = Leitor.rCampo(tcDatHor, Campo.TAG).ToDateTime();
    std::string fuso, fusoDocumento;
    int minutos = 0, minutosDocumento = 0;
    if (valor == 0 || !FusoDoTexto(Trim(Bruto(Leitor, Campo)), fuso, minutos)) return valor;
    if (Leitor.FusoHorario.empty()) Leitor.FusoHorario = fuso;
    if (!FusoDoTexto("0000-00-00T00:00:00" + Leitor.FusoHorario, fusoDocumento, minutosDocumento)) return valor;
    // The same instant at the document's offset.
    return valor + (minutosDocumento - minutos) / (24.0 * 60.0);
}

TDateTime DataHoraLocal(TLeitor& Leitor, const TCampoLayout& Campo) {
    return Leitor.rCampo(tcDatHor, Campo.TAG).ToDateTime();
}

TDateTime Hora(TLeitor& Leitor, const TCampoLayout& Campo) { return Leitor.rCampo(tcHor, Campo.TAG).ToDateTime(); }

TDateTime TextoParaHora(const std::string& Texto) {
    const std::string t = Trim(Texto);
    int h = 0, m = 0, s = 0;
    size_t p = 0;
    bool ok = Parte(t, p, h) && p < t.size() && t[p++] == ':' && Parte(t, p, m);
    if (ok && p < t.size()) ok = t[p++] == ':' && Parte(t, p, s);
    TDateTime hora = 0;
    if (!ok || p != t.size() || !TryEncodeTime(h, m, s, 0, hora))
        throw EConvertError("'" + Texto + "' não é uma hora válida");
    return hora;
}

}  // namespace leitura
