#include "fiscal/xml/pcnLeitor.h"

#include <charconv>
#include <istream>
#include <iterator>

#include "fiscal/xml/CasasDecimais.h"
#include "fiscal/xml/XmlComentarios.h"
#include "fiscal/xml/XmlElementos.h"
#include "fiscal/xml/XmlEntidades.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr size_t npos = std::string::npos;

// Characters at 1-based positions [de, ate] of the text, cut to what exists.
std::string Trecho(const std::string& s, size_t de, size_t ate) {
    if (de == 0 || de > s.size() || ate < de) return "";
    return s.substr(de - 1, ate - de + 1);
}

// A fixed-position part of a date or time; anything but digits is a conversion error.
int Parte(const std::string& texto, size_t de, size_t ate) {
    std::string p = Trecho(texto, de, ate);
    int v = 0;
    auto [fim, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
    if (p.empty() || ec != std::errc() || fim != p.data() + p.size() || p[0] == '-')
        throw EConvertError("'" + texto + "' não é uma data ou hora válida");
    return v;
}

int ParteOuZero(const std::string& texto, size_t de, size_t ate) {
    try {
        return Parte(texto, de, ate);
    } catch (const EConvertError&) {
        return 0;
    }
}

// The UTC offset that ends an ISO date-time "yyyy-mm-ddThh:mm:ss": "-02:00" as written, "Z" as "+00:00"; ''
// when the text ends in no offset.
std::string FusoDoTexto(const std::string& Texto) {
    constexpr size_t fimDaHora = 19;
    if (Texto.size() == fimDaHora + 1 && Texto[fimDaHora] == 'Z') return "+00:00";
    if (Texto.size() != fimDaHora + 6) return "";
    const std::string f = Texto.substr(fimDaHora);
    const auto digito = [&](size_t i) { return f[i] >= '0' && f[i] <= '9'; };
    const bool fuso = (f[0] == '+' || f[0] == '-') && digito(1) && digito(2) && f[3] == ':' && digito(4) && digito(5);
    return fuso ? f : "";
}

TDateTime LerDataHora(const std::string& t) {
    if (t.find('/') == npos)
        return EncodeDate(Parte(t, 1, 4), Parte(t, 6, 7), Parte(t, 9, 10)) +
               EncodeTime(Parte(t, 12, 13), Parte(t, 15, 16), ParteOuZero(t, 18, 19));
    TDateTime data = EncodeDate(Parte(t, 7, 10), Parte(t, 4, 5), Parte(t, 1, 2));
    if (t.size() >= 11 && (t[10] == 'T' || t[10] == ' '))
        return data + EncodeTime(Parte(t, 12, 13), Parte(t, 15, 16), ParteOuZero(t, 18, 19));
    return data + EncodeTime(Parte(t, 11, 12), Parte(t, 14, 15), ParteOuZero(t, 17, 18));
}

// The text of an integer field: its digits, with the sign when the text begins with a minus. Digits past the
// type's range are refused: read as 0, a status or a number would pass for another.
template <class Inteiro>
Inteiro LerInteiro(const std::string& TAG, const std::string& texto) {
    std::string digitos = SomenteDigitos(texto);
    if (digitos.empty()) return 0;
    if (texto[0] == '-') digitos.insert(digitos.begin(), '-');
    Inteiro v = 0;
    auto [fim, ec] = std::from_chars(digitos.data(), digitos.data() + digitos.size(), v);
    if (ec == std::errc::result_out_of_range)
        throw EROZuException("Tag <" + TAG + "> com valor fora do intervalo: " + digitos.substr(0, 40));
    return ec == std::errc() && fim == digitos.data() + digitos.size() ? v : 0;
}

double LerDecimal(const std::string& texto, int casas, bool comoInteiro) {
    if (!comoInteiro) return TextoParaDecimalDef(texto, 0);
    // Zeros in front up to the places, then the mark before the last of them.
    std::string d = texto.size() >= static_cast<size_t>(casas) ? texto : std::string(casas - texto.size(), '0') + texto;
    d.insert(d.size() - static_cast<size_t>(casas), ".");
    if (d[0] == '.') d.insert(d.begin(), '0');
    return TextoParaDecimalDef(d, 0);
}

}  // namespace

std::string TNiveisLeitor::operator[](int Nivel) const { return std::string(Vista(Nivel)); }

std::string_view TNiveisLeitor::Vista(int Nivel) const {
    if (Nivel < 0 || Nivel > 10) return {};
    const TTrecho& t = Trechos_[Nivel];
    return t.Escrito ? std::string_view(*t.Escrito) : t.Texto();
}

void TNiveisLeitor::Definir(int Nivel, std::string Texto) {
    if (Nivel < 0 || Nivel > 10) return;
    TTrecho& t = Trechos_[Nivel];
    t = {};
    auto escrito = std::make_shared<const std::string>(std::move(Texto));
    if (!TextoCanonicoXML(*escrito)) {
        t.Dono = std::make_shared<const std::string>(RetirarComentariosXML(*escrito));
        t.Escrito = std::move(escrito);
    } else {
        t.Dono = std::move(escrito);
    }
    t.Tamanho = t.Dono->size();
}

bool TLeitor::CarregarArquivo(const std::string& CaminhoArquivo) {
    TStringList linhas;
    linhas.SetText(LerArquivoTexto(CaminhoArquivo));
    Arquivo = linhas.Text();
    return true;
}

bool TLeitor::CarregarArquivo(std::istream& Stream) {
    Arquivo.assign(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
    return true;
}

TVariant TLeitor::rCampo(TpcnTipoCampo Tipo, const std::string& TAG, const std::string& TAGparada) {
    const std::string T = UpperCase(Trim(TAG));
    const std::string escrito = TextoDoCampo(T, TAGparada);
    if (Tipo == tcEsp) return escrito;
    // Numbers, codes and dates are decoded as texts are before they are converted: "&#51;" in a value is the digit
    // the signature covers.
    const std::string texto = DecodificarTextoXML(escrito);

    switch (Tipo) {
        case tcStr:
            return texto;
        case tcInt:
            return static_cast<int64_t>(LerInteiro<int32_t>(T, texto));
        case tcInt64:
            return LerInteiro<int64_t>(T, texto);
        case tcBoolStr:
        case tcStrOrig:
        case tcNumStr:
            throw EROZuException("Tag <" + T + "> com conteúdo inválido. " + texto);
        default:
            break;
    }
    int casas = CasasDecimais(Tipo);
    if (casas >= 0) return LerDecimal(texto, casas, FloatIsIntString);

    if (texto.empty()) return TDateTime(DataZero);
    const std::string& t = texto;
    switch (Tipo) {
        case tcDat:
            return EncodeDate(Parte(t, 1, 4), Parte(t, 6, 7), Parte(t, 9, 10));
        case tcDatHor: {
            const TDateTime valor = LerDataHora(t);
            if (const std::string fuso = FusoDoTexto(t); !fuso.empty()) Fusos.Guardar(Trim(TAG), valor, fuso);
            return valor;
        }
        case tcHor:
            return EncodeTime(Parte(t, 1, 2), Parte(t, 4, 5), Parte(t, 7, 8));
        case tcDatCFe:
            return EncodeDate(Parte(t, 1, 4), Parte(t, 5, 6), Parte(t, 7, 8));
        case tcHorCFe:
            return EncodeTime(Parte(t, 1, 2), Parte(t, 3, 4), Parte(t, 5, 6));
        case tcDatVcto:
            return EncodeDate(Parte(t, 7, 10), Parte(t, 4, 5), Parte(t, 1, 2));
        case tcDatHorCFe:
            return EncodeDate(Parte(t, 1, 4), Parte(t, 5, 6), Parte(t, 7, 8)) +
                   EncodeTime(Parte(t, 9, 10), Parte(t, 11, 12), Parte(t, 13, 14));
        default:
            return texto;
    }
}

TVariant TLeitor::rCampo(const TCampoLayout& Campo, const std::string& TAGparada) {
    return rCampo(Campo.Tipo, Campo.TAG, TAGparada);
}

std::string TLeitor::rCampoCNPJCPF(const std::string& TAGparada) {
    std::string r = rCampo(tcStr, "CNPJ", TAGparada).ToString();
    if (Trim(r).empty()) r = rCampo(tcStr, "CPF", TAGparada).ToString();
    return r;
}

// The attribute is read from the start tag of the element itself: a name written as text before it (plain,
// escaped, or in a CDATA section, which the searched text holds escaped) is no element. Without Tag, or when Grupo
// holds no element Tag, the first start tag that carries the attribute; "Reference URI" names its element.
TVariant TLeitor::rAtributo(const std::string& Atributo, const std::string& Tag) {
    std::string atributo = Trim(Atributo);
    if (EndsStr("=", atributo)) atributo = TrimRight(atributo.substr(0, atributo.size() - 1));
    std::string tag = Trim(Tag);
    if (StartsStr("<", tag)) tag.erase(0, 1);
    // "Reference URI": the attribute of the element named before it.
    if (const size_t branco = atributo.find_last_of(" \t"); branco != npos) {
        if (tag.empty()) tag = Trim(atributo.substr(0, branco));
        atributo = Trim(atributo.substr(branco + 1));
    }
    if (atributo.empty()) return std::string();
    const std::string_view grupo = GrupoPesquisavel();
    auto valor = AtributoDoElemento(grupo, atributo, tag);
    if (!valor && !tag.empty() && ContarElementos(grupo, tag) == 0) valor = AtributoDoElemento(grupo, atributo, "");
    return valor.value_or("");
}

int TLeitor::PosLast(const std::string& SubStr, const std::string& S) {
    if (SubStr.empty()) return 0;
    size_t p = S.rfind(SubStr);
    return p == npos ? 0 : static_cast<int>(p) + 1;
}

void TLeitor::GroupStore() { Group.Add(Grupo); }

void TLeitor::GroupRestore(bool ARemoveLast) {
    if (Group.Empty()) {
        Grupo = Arquivo;
        return;
    }
    Grupo = Group[Group.Count() - 1];
    if (ARemoveLast) Group.Delete(Group.Count() - 1);
}
