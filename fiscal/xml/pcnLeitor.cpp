#include "fiscal/xml/pcnLeitor.h"

#include <charconv>
#include <istream>
#include <iterator>

#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"
#include "fiscal/xml/XmlComentarios.h"
#include "fiscal/xml/XmlEntidades.h"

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

TDateTime LerDataHora(const std::string& t) {
    if (t.find('/') == npos)
        return EncodeDate(Parte(t, 1, 4), Parte(t, 6, 7), Parte(t, 9, 10)) +
               EncodeTime(Parte(t, 12, 13), Parte(t, 15, 16), ParteOuZero(t, 18, 19));
    TDateTime data = EncodeDate(Parte(t, 7, 10), Parte(t, 4, 5), Parte(t, 1, 2));
    if (t.size() >= 11 && (t[10] == 'T' || t[10] == ' '))
        return data + EncodeTime(Parte(t, 12, 13), Parte(t, 15, 16), ParteOuZero(t, 18, 19));
    return data + EncodeTime(Parte(t, 11, 12), Parte(t, 14, 15), ParteOuZero(t, 17, 18));
}

// The text of an integer field: its digits, with the sign when the text begins with a minus.
template <class Inteiro>
Inteiro LerInteiro(const std::string& texto) {
    std::string digitos = SomenteDigitos(texto);
    if (digitos.empty()) return 0;
    if (texto[0] == '-') digitos.insert(digitos.begin(), '-');
    Inteiro v = 0;
    auto [fim, ec] = std::from_chars(digitos.data(), digitos.data() + digitos.size(), v);
    return ec == std::errc() && fim == digitos.data() + digitos.size() ? v : 0;
}

int CasasDoTipo(TpcnTipoCampo tipo) {
    switch (tipo) {
        case tcDe2: return 2;
        case tcDe3: return 3;
        case tcDe4: return 4;
        case tcDe5: return 5;
        case tcDe6: return 6;
        case tcDe7: return 7;
        case tcDe8: return 8;
        case tcDe10: return 10;
        default: return -1;
    }
}

double LerDecimal(const std::string& texto, int casas, bool comoInteiro) {
    if (!comoInteiro) return TextoParaDecimalDef(texto, 0);
    // Zeros in front up to the places, then the mark before the last of them.
    std::string d = texto.size() >= static_cast<size_t>(casas) ? texto : std::string(casas - texto.size(), '0') + texto;
    d.insert(d.size() - static_cast<size_t>(casas), ".");
    if (d[0] == '.') d.insert(d.begin(), '0');
    return TextoParaDecimalDef(d, 0);
}

// The text as the searches see it: without comments, processing instructions and document type declaration.
std::string Pesquisavel(const std::string& Texto) {
    return TemComentariosXML(Texto) ? RetirarComentariosXML(Texto) : Texto;
}

}  // namespace

TLeitor::TLeitor() {
    for (int i = 0; i <= 10; ++i) Nivel.Add("");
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

std::string TLeitor::rExtrai(int nivel, const std::string& TagInicio, const std::string& TagFim, int item) {
    Grupo.clear();
    if (nivel < 1 || nivel > 10) return "";
    const std::string T0 = Trim(TagInicio);
    std::string T1 = Trim(TagFim);
    if (T1.empty()) T1 = T0;
    if (T0.empty()) return "";
    Nivel[0] = Arquivo;
    std::string S = Pesquisavel(Nivel[nivel - 1]);

    const std::string fechaCompleto = "</" + T1 + ">", fechaPrefixo = "</" + T1 + ":";
    for (int i = 1; i < item; ++i) {
        size_t p = S.find(fechaCompleto);
        S.erase(0, p != npos ? p + fechaCompleto.size() : std::min(S.size(), T1.size() + 2));
    }

    // Only the text up to the first closing tag (and one character beyond) can hold the group's start.
    size_t fecha = S.find(fechaCompleto);
    if (fecha == npos) fecha = S.find(fechaPrefixo);
    S.resize(std::min(S.size(), fecha != npos ? fecha + T1.size() + 4 : T1.size() + 3));

    size_t abre = npos;
    for (const char* sufixo : {">", " ", ":"}) {
        abre = S.find("<" + T0 + sufixo);
        if (abre != npos) break;
    }
    if (abre == npos) return "";
    S.erase(0, abre);

    size_t fim = S.find(fechaCompleto);
    if (fim != npos) {
        fim += fechaCompleto.size();
    } else {
        fim = S.find(fechaPrefixo);
        // A prefixed closing tag ends at its ">"; a start with no closing tag at all is no group.
        if (fim != npos) fim = S.find('>', fim);
        if (fim == npos) return "";
        ++fim;
    }
    std::string resultado = TrimRight(S.substr(0, fim));
    Nivel[nivel] = resultado;
    Grupo = resultado;
    return resultado;
}

std::string TLeitor::rExtrai(int nivel, const TGrupoLayout& Grupo, int item) {
    return rExtrai(nivel, Grupo.TAG, "", item);
}

std::string TLeitor::TextoDoCampo(const std::string& T, const std::string& TAGparada) const {
    // Case is folded in ASCII only, so positions in the folded text hold in the group.
    const std::string grupo = Pesquisavel(Grupo);
    const std::string G = UpperCase(grupo);
    const std::string fechamento = "</" + T + ">";
    size_t a = G.find("<" + T + ">");
    size_t A = a == npos ? 0 : a + 1;  // 1-based, 0 when absent
    size_t L;
    if (!Trim(TAGparada).empty()) {
        size_t p = G.find("<" + UpperCase(Trim(TAGparada)) + ">");
        L = p == npos ? A : p + 1;
    } else {
        size_t p = G.find(fechamento);
        L = p == npos ? 0 : p + 1;
    }
    if (L < A) return "";

    size_t inicio;  // 0-based
    if (A > 0) {
        inicio = a + T.size() + 2;
    } else {
        // An opening tag with attributes: the text starts after the last ">" before the limit.
        size_t ultimo = L > 1 ? G.rfind('>', L - 2) : npos;
        inicio = ultimo == npos ? 0 : ultimo + 1;
    }
    size_t fim = G.find(fechamento);
    if (fim == npos || fim < inicio) return "";
    return Trim(grupo.substr(inicio, fim - inicio));
}

TVariant TLeitor::rCampo(TpcnTipoCampo Tipo, const std::string& TAG, const std::string& TAGparada) {
    const std::string T = UpperCase(Trim(TAG));
    const std::string texto = TextoDoCampo(T, TAGparada);

    switch (Tipo) {
        case tcStr:
            return DecodificarTextoXML(texto);
        case tcEsp:
            return texto;
        case tcInt:
            return static_cast<int64_t>(LerInteiro<int32_t>(texto));
        case tcInt64:
            return LerInteiro<int64_t>(texto);
        case tcBoolStr:
        case tcStrOrig:
        case tcNumStr:
            throw EROZuException("Tag <" + T + "> com conteúdo inválido. " + texto);
        default:
            break;
    }
    int casas = CasasDoTipo(Tipo);
    if (casas >= 0) return LerDecimal(texto, casas, FloatIsIntString);

    if (texto.empty()) return TDateTime(DataZero);
    const std::string& t = texto;
    switch (Tipo) {
        case tcDat:
            return EncodeDate(Parte(t, 1, 4), Parte(t, 6, 7), Parte(t, 9, 10));
        case tcDatHor:
            return LerDataHora(t);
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

TVariant TLeitor::rAtributo(const std::string& Atributo, const std::string& Tag) {
    const std::string atributo = Trim(Atributo);
    if (atributo.empty()) return std::string();
    const std::string tag = Trim(Tag);
    const std::string grupo = Pesquisavel(Grupo);

    auto procurar = [&](size_t de, size_t& tamanhoNome) {
        if (EndsStr("=", atributo)) {
            tamanhoNome = atributo.size();
            return grupo.find(atributo, de);
        }
        size_t p = grupo.find(atributo + "=", de);
        if (p == npos) p = grupo.find(atributo + " ", de);
        tamanhoNome = atributo.size();
        return p;
    };
    size_t tamanhoNome = 0;
    size_t pos = procurar(0, tamanhoNome);
    if (pos == npos) return std::string();
    if (!tag.empty()) {
        size_t posTag = grupo.find(tag);
        if (posTag != npos && pos < posTag) pos = procurar(posTag, tamanhoNome);
        if (pos == npos) return std::string();
    }

    const std::string resto = TrimLeft(std::string_view(grupo).substr(pos + tamanhoNome));
    size_t dupla = resto.find('"'), simples = resto.find('\'');
    size_t abre = std::min(dupla, simples);
    if (abre == npos) return std::string();
    size_t fecha = resto.find(resto[abre], abre + 1);
    if (fecha == npos) return std::string();
    return DecodificarTextoXML(TrimLeft(resto.substr(abre + 1, fecha - abre - 1)));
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
