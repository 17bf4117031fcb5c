/*
 * Builds a fiscal XML document as text, piece by piece, and checks each field as it is written.
 * wGrupo opens and closes groups, while the field methods end in EscreverCampo, which formats the
 * value, checks its length and appends the element to ArquivoFormatoXML. Most faults don't stop
 * the work: wAlerta adds them to ListaDeAlertas, but an invalid date throws. Groups share TagNivel
 * and Opcoes.NivelIdentacao, so they must be closed in the reverse order of opening. With a TXT
 * layout loaded, the same calls also feed gtNivel and gtCampo.
 */
#include "fiscal/xml/pcnGerador.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/CasasDecimais.h"
#include "fiscal/xml/ROZuCalcDigito.h"
#include "fiscal/xml/XmlEntidades.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Days from the zero date to 1 January of year 1 and to 31 December 9999, the range the formats can hold.
constexpr double MenorData = -693593.0;
// Exclusive bound: 2958465.75, a time on the last day, is accepted and 2958466 is refused.
constexpr double MaiorData = 2958466.0;

// In these formats nn is minutes, mm being the month, and the quoted 'T' is a literal letter.
const char* FormatoData(TpcnTipoCampo tipo) {
    switch (tipo) {
        case tcDat:
            return "yyyy-mm-dd";
        case tcDatHor:
            return "yyyy-mm-dd'T'hh:nn:ss";
        case tcHor:
            return "hh:nn:ss";
        case tcDatCFe:
            return "yyyymmdd";
        case tcHorCFe:
            return "hhnnss";
        case tcDatVcto:
            return "dd/mm/yyyy";
        case tcDatHorCFe:
            return "yyyymmddhhnnss";
        default:
            // A null format tells EscreverCampo that the type is not a date or time, so it goes on
            // to the numeric and text types.
            return nullptr;
    }
}

// Empty text counts as not numeric, which matters for tcEsp fields.
bool SomenteAlgarismos(const std::string& texto) {
    if (texto.empty()) return false;
    for (char c : texto)
        if (c < '0' || c > '9') return false;
    return true;
}

// Strips punctuation and letters alike: "123.456/78" becomes "12345678". A number that may hold
// letters must be handled before this is called.
std::string Algarismos(const std::string& texto) {
    std::string r;
    for (char c : texto)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

// The integer the text form of a value stands for, within the field type's width.
bool TextoParaInteiro(const std::string& texto, bool largura64, int64_t& valor) {
    std::string t = Trim(texto);
    // std::from_chars doesn't accept a leading plus sign.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), valor);
    // The whole text has to be consumed: "12a" parses as 12 but stops early and is refused. By
    // then valor may already hold 12, so a caller must not use it after a false result.
    if (t.empty() || erro != std::errc() || fim != t.data() + t.size()) return false;
    // For tcInt, 2147483648 is refused although it fits in 64 bits; for tcInt64 it is accepted.
    return largura64 || (valor >= std::numeric_limits<int32_t>::min() && valor <= std::numeric_limits<int32_t>::max());
}

TDateTime ValorDeData(const TVariant& valor) {
    TDateTime data = valor.ToDateTime();
    // The finite test is needed because NaN compares false with both bounds and would pass them.
    if (!std::isfinite(data) || data < MenorData || data >= MaiorData)
        throw EConvertError("'" + valor.ToString() + "' não é uma data válida");
    return data;
}

// Milliseconds are ignored, as the time formats don't show them: 00:00:00.500 counts as zero.
bool HoraZero(TDateTime data) {
    int h, n, s, z;
    DecodeTime(data, h, n, s, z);
    return h == 0 && n == 0 && s == 0;
}

// "|" + name begins an entry of a "|entry|entry|" list: the entry stands in the name at its start or right after
// a "|".
bool CorrespondeLista(std::string_view nome, std::string_view lista) {
    size_t inicio = 0;
    while (inicio < lista.size()) {
        size_t fim = lista.find('|', inicio);
        // The last entry may lack its closing "|"; it then runs to the end of the list.
        if (fim == std::string_view::npos) fim = lista.size();
        const std::string_view entrada = lista.substr(inicio, fim - inicio);
        // A list that starts with "|" yields an empty first entry, which would match every name if
        // it weren't skipped. An entry "det" matches "det nItem" but not "/det", since the
        // character before it is a slash.
        if (!entrada.empty())
            for (size_t p = nome.find(entrada); p != std::string_view::npos; p = nome.find(entrada, p + 1))
                if (p == 0 || nome[p - 1] == '|') return true;
        inicio = fim + 1;
    }
    return false;
}

// Building a string_view from a null pointer is undefined, so null becomes empty text.
std::string_view Vista(const char* s) { return s ? s : ""; }

// A blank as Trim takes it: a control character or a space.
bool EhBrancoXML(char c) { return static_cast<unsigned char>(c) <= 32; }

// Returns a view into the caller's text, valid only as long as that text lives. The unsigned cast
// in EhBrancoXML keeps UTF-8 bytes above 127 from being taken as blanks.
std::string_view SemBrancos(std::string_view texto) {
    while (!texto.empty() && EhBrancoXML(texto.back())) texto.remove_suffix(1);
    while (!texto.empty() && EhBrancoXML(texto.front())) texto.remove_prefix(1);
    return texto;
}

// Zeros in front up to the field's minimum size (a sign stays behind them).
std::string ZerosAEsquerda(const std::string& texto, int minimo) {
    // A negative minimum must not reach the cast, where it would become a huge size.
    return minimo > 0 ? PadLeft(texto, static_cast<size_t>(minimo)) : texto;
}

// Each element or tag is one line: with IdentarXML indented by the current level and ended by CR LF.
void Recuar(TGerador& G) {
    // The level can drop below zero in wGrupo, so only a positive width is converted to a size. A
    // width of 3 at level 2 gives 6 spaces.
    const int brancos = G.Opcoes.TamanhoIdentacao * G.Opcoes.NivelIdentacao;
    if (G.Opcoes.IdentarXML && brancos > 0) G.ArquivoFormatoXML.append(static_cast<size_t>(brancos), ' ');
}

void TerminarLinha(TGerador& G) {
    if (G.Opcoes.IdentarXML) G.ArquivoFormatoXML += "\r\n";
}

// Every field passes here: its names stay views (the description, read only for an alert, is not even measured)
// and the element goes straight into the XML, so that a field written without alert costs little more than its
// text.
void EscreverCampo(TGerador& G, TpcnTipoCampo Tipo, std::string_view ID, std::string_view TAG, int16_t min, int16_t max,
                   int16_t ocorrencias, const TVariant& valor, const char* Descricao, bool ParseTextoXML,
                   std::string_view Atributo) {
    // A negative occurrence count switches the field off: no check, no alert, no output.
    if (ocorrencias < 0) return;
    const std::string_view id = SemBrancos(ID);
    const std::string_view atributo = SemBrancos(Atributo);
    const std::string_view tag = SemBrancos(TAG);
    std::string nome;
    nome.reserve(G.Prefixo.size() + tag.size());
    nome.append(G.Prefixo).append(tag);
    const auto alertar = [&](const std::string& Alerta) {
        G.wAlerta(std::string(id), nome, Descricao ? Descricao : "", Alerta);
    };
    int minimo = min;
    int maximo = max;

    std::string texto;
    // Kept apart from texto, which can hold "00:00:00" or padded zeros while the field still
    // counts as empty.
    bool vazio = false;
    const int casas = CasasDecimais(Tipo);
    if (const char* formato = FormatoData(Tipo)) {
        TDateTime data = ValorDeData(valor);
        texto = FormatDateTime(formato, data);
        // A time is empty at midnight; the other types are empty when the day part is zero,
        // whatever the hour.
        vazio = (Tipo == tcHor || Tipo == tcHorCFe) ? HoraZero(data) : DateOf(data) == 0;
    } else if (casas >= 0) {
        if (!G.Opcoes.SuprimirDecimais) {
            // The limits count digits, so one more character is allowed for the decimal separator:
            // with a minimum of 3, "1.50" has to reach 4.
            ++minimo;
            ++maximo;
        }
        double numero = 0;
        // Null is taken as zero without an alert; only a value that can't be converted or isn't
        // finite is reported.
        if (!valor.IsNull() && (!valor.TryToDouble(numero) || !std::isfinite(numero))) {
            // Written as zero all the same, but never silently: the document must not go out so.
            alertar(TGerador::MsgInvalido);
            numero = 0;
        }
        // With SuprimirDecimais, 10 is written "10", while 10.5 keeps the full number of decimals.
        texto = G.Opcoes.SuprimirDecimais && std::trunc(numero) == numero
                    ? FormatarDecimal(numero, 0)
                    : FormatarDecimal(numero, casas, G.Opcoes.DecimalChar);
        // Zero is left out only when the field is optional; a mandatory field writes its zero.
        vazio = numero == 0 && ocorrencias == 0;
        texto = ZerosAEsquerda(texto, minimo);
    } else {
        switch (Tipo) {
            case tcInt:
            case tcInt64: {
                int64_t inteiro = 0;
                if (!valor.IsNull() && !TextoParaInteiro(valor.ToString(), Tipo == tcInt64, inteiro)) {
                    alertar(TGerador::MsgInvalido);
                    // A failed conversion may have left its leading digits here.
                    inteiro = 0;
                }
                texto = std::to_string(inteiro);
                // Tested before padding, which would turn "0" into "000" and hide the zero.
                vazio = texto == "0" && ocorrencias == 0;
                texto = ZerosAEsquerda(texto, minimo);
                break;
            }
            case tcBoolStr:
                // vazio stays false, so "false" is written even for an optional field.
                texto = valor.ToBoolean() ? "true" : "false";
                break;
            case tcStrOrig:
                // No trimming: text made only of blanks is content here.
                texto = valor.ToString();
                vazio = texto.empty();
                break;
            default:  // tcStr, tcEsp, tcNumStr
                texto = valor.ToString();
                // The empty test comes first because front() and back() need at least one
                // character.
                if (texto.empty() || EhBrancoXML(texto.front()) || EhBrancoXML(texto.back())) texto = Trim(texto);
                vazio = texto.empty();
                if (Tipo == tcEsp && !SomenteAlgarismos(texto)) alertar(TGerador::MsgInvalido);
                // Padding follows the empty test, so an empty number padded to "000" still counts
                // as empty.
                if (Tipo == tcNumStr) texto = ZerosAEsquerda(texto, minimo);
                break;
        }
    }

    // Counts characters, not bytes: "ção" is 3, though it takes 5 bytes in UTF-8. Changes made
    // later by PrepararTextoXML don't enter the count.
    const int tamanho = static_cast<int>(Utf8Length(texto));
    const char* alerta = nullptr;
    if (ocorrencias == 1 && vazio && minimo > 0)
        alerta = TGerador::MsgVazio;
    else if (!texto.empty() && tamanho < minimo)
        alerta = TGerador::MsgMenor;
    // Tested last, so it replaces an earlier finding; at most one size alert is raised per field.
    if (tamanho > maximo) alerta = TGerador::MsgMaior;
    // This compares pointers, not text, which works because alerta was assigned from that same
    // constant. The value is added in brackets only when there is one to show.
    if (alerta)
        alertar(alerta != TGerador::MsgVazio && !vazio ? std::string(alerta) + " [" + valor.ToString() + "]" : alerta);

    // Validation ends here: the alerts above are recorded, but neither the TXT nor the XML
    // changes.
    if (G.Opcoes.SomenteValidar) return;
    if (!G.LayoutArquivoTXT.Empty()) {
        // The TXT gets the text before PrepararTextoXML, and an empty field is still passed on as
        // empty text.
        const std::string conteudoTXT = vazio ? std::string() : texto;
        if (G.gtCampo(nome, conteudoTXT) && conteudoTXT.find('|') != std::string::npos)
            alertar(TGerador::MsgSeparadorTXT);
    }

    if (!vazio) {
        // texto can be moved from because nothing below reads it again.
        const std::string conteudo =
            ParseTextoXML
                ? PrepararTextoXML(G.Opcoes.RetirarEspacos, texto, G.Opcoes.RetirarAcentos, true, G.Opcoes.QuebraLinha)
                : std::move(texto);
        Recuar(G);
        G.ArquivoFormatoXML.append("<").append(nome);
        if (!atributo.empty()) G.ArquivoFormatoXML.append(" ").append(atributo);
        G.ArquivoFormatoXML.append(">").append(conteudo).append("</").append(nome).append(">");
    } else if (ocorrencias == 1) {
        // An empty mandatory field still gets its tag, with its attribute if it has one.
        Recuar(G);
        G.ArquivoFormatoXML.append("<").append(nome);
        if (!atributo.empty()) G.ArquivoFormatoXML.append(" ").append(atributo);
        if (G.Opcoes.TagVaziaNoFormatoResumido)
            G.ArquivoFormatoXML.append("/>");
        else
            G.ArquivoFormatoXML.append("></").append(nome).append(">");
    } else {
        // Returns before TerminarLinha, so a field left out doesn't leave a blank line.
        return;
    }
    TerminarLinha(G);
}

}  // namespace

void TGerador::wCampo(TpcnTipoCampo Tipo, const std::string& ID, const std::string& TAG, int16_t min, int16_t max,
                      int16_t ocorrencias, const TVariant& valor, const std::string& Descricao, bool ParseTextoXML,
                      const std::string& Atributo) {
    EscreverCampo(*this, Tipo, ID, TAG, min, max, ocorrencias, valor, Descricao.c_str(), ParseTextoXML, Atributo);
}

void TGerador::wCampo(const TCampoLayout& campo, const TVariant& valor, bool ParseTextoXML) {
    EscreverCampo(*this, campo.Tipo, Vista(campo.ID), Vista(campo.TAG), campo.min, campo.max, campo.ocorrencias, valor,
                  campo.Descricao, ParseTextoXML, {});
}

// Checking the key as tcStr instead of tcEsp means a letter in it raises no MsgInvalido; the
// length limits still apply.
void TGerador::wCampoChave(const TCampoLayout& campo, const std::string& Chave) {
    EscreverCampo(*this, campo.Tipo == tcEsp ? tcStr : campo.Tipo, Vista(campo.ID), Vista(campo.TAG), campo.min,
                  campo.max, campo.ocorrencias, Chave, campo.Descricao, true, {});
}

void TGerador::wGrupo(const std::string& TAG, const std::string& ID, bool Identar) {
    const bool fecha = !TAG.empty() && TAG[0] == '/';
    // The prefix goes after the slash: with prefix "ns:", "/ide" becomes "/ns:ide".
    const std::string nome = fecha ? "/" + Prefixo + TAG.substr(1) : Prefixo + TAG;

    // A closing tag ends the current TXT record selection.
    gtNivel(fecha ? std::string() : ID);
    if (nome.find("=\"") != std::string::npos || nome.find("= \"") != std::string::npos) {
        // Only the first attribute is taken. In det nItem="1" the blank is at 3, the equals sign
        // at 9 and the quotes at 10 and 12, giving nItem and 1. The npos tests keep npos + 1 from
        // wrapping to 0 and restarting the search.
        size_t branco = nome.find(' ');
        size_t igual = branco == std::string::npos ? std::string::npos : nome.find('=', branco + 1);
        size_t aspas = nome.find('"');
        size_t aspasFim = aspas == std::string::npos ? std::string::npos : nome.find('"', aspas + 1);
        if (igual != std::string::npos && aspasFim != std::string::npos && !LayoutArquivoTXT.Empty()) {
            // The value stands escaped in the tag; the TXT takes it as it takes a field's text, unescaped.
            const std::string atributo = nome.substr(branco + 1, igual - branco - 1);
            const std::string valor = TratarEntidadesXML(nome.substr(aspas + 1, aspasFim - aspas - 1));
            if (gtCampo(atributo, valor) && valor.find('|') != std::string::npos)
                wAlerta(ID, atributo, "", MsgSeparadorTXT);
        }
    }

    // TagNivel is the path of open groups that alerts show; names in IgnorarTagNivel never enter
    // it.
    if (!CorrespondeLista(nome, IgnorarTagNivel)) {
        if (!fecha) {
            TagNivel.append("<").append(nome).append(">");
        } else {
            const std::string elemento = nome.substr(1);
            // An item group carries its number as an attribute, so its opening entry is found by its beginning.
            size_t pos = StartsStr("det", elemento) ? TagNivel.find("<det") : TagNivel.find("<" + elemento + ">");
            if (pos != std::string::npos)
                TagNivel.erase(pos, StartsStr("det", elemento) ? std::string::npos : elemento.size() + 2);
        }
    }

    // Lowering the level before writing a closing tag, and raising it after an opening one, puts
    // both at the same indent: "ide" opens at 1, its fields stand at 2 and it closes at 1.
    if (fecha && Identar) --Opcoes.NivelIdentacao;
    if (CorrespondeLista(nome, IgnorarTagIdentacao)) --Opcoes.NivelIdentacao;
    EscreverLinha("<" + nome + ">");
    if (!fecha && Identar) ++Opcoes.NivelIdentacao;
}

void TGerador::EscreverLinha(const std::string& Elemento) {
    Recuar(*this);
    ArquivoFormatoXML += Elemento;
    TerminarLinha(*this);
}

void TGerador::wAlerta(const std::string& ID, const std::string& TAG, const std::string& Descricao,
                       const std::string& Alerta) {
    if (Trim(Alerta).empty()) return;
    // TagNivel is read at this moment, so the alert shows the groups open when the fault was
    // found. A marker missing from FormatoAlerta simply drops that detail.
    std::string texto = StringReplace(Opcoes.FormatoAlerta, "%TAGNIVEL%", TagNivel);
    texto = StringReplace(texto, "%TAG%", TAG);
    texto = StringReplace(texto, "%ID%", ID);
    texto = StringReplace(texto, "%MSG%", Alerta);
    texto = StringReplace(texto, "%DESCRICAO%", Trim(Descricao));
    ListaDeAlertas.Add(texto);
}

void TGerador::wCampoCNPJCPF(const std::string& ID1, const std::string& ID2, const std::string& CNPJCPF,
                             bool obrigatorio, bool PreencheZeros) {
    const int16_t ocorrencias = obrigatorio ? 1 : 0;
    // Has to run before Algarismos, which would strip the letters; true means the number was dealt
    // with there.
    if (wCampoCNPJComLetras(*this, ID1, "CNPJ", CNPJCPF, ocorrencias, "CNPJ", false)) return;
    std::string numero = Algarismos(Trim(CNPJCPF));
    // The digit count picks the tag: 1 to 11 digits make a CPF, while more digits, or none, make a
    // CNPJ. With PreencheZeros, 9 digits become an 11-digit CPF and 12 digits a 14-digit CNPJ.
    if (!numero.empty() && numero.size() <= 11) {
        if (PreencheZeros && numero.size() != 11) numero = PadLeft(numero, 11);
        wCampo(tcStr, ID2, "CPF", 0, 11, ocorrencias, numero, "");
        if (!CPFValido(numero)) wAlerta(ID2, "CPF", "CPF", MsgInvalido);
    } else {
        // An empty number is filled with zeros only when mandatory; an optional one stays empty
        // and is left out. More than 14 digits are cut to the first 14.
        if (PreencheZeros && numero.size() != 14 && (obrigatorio || !numero.empty()))
            numero = numero.size() < 14 ? PadLeft(numero, 14) : numero.substr(0, 14);
        wCampo(tcStr, ID1, "CNPJ", 0, 14, ocorrencias, numero, "");
        if (!numero.empty() && !CNPJValido(numero)) wAlerta(ID1, "CNPJ", "CNPJ", MsgInvalido);
    }
    // Can only fire without PreencheZeros, which leaves just the lengths 0, 11 and 14. Both IDs
    // are given because such a length fits neither document.
    if (numero.size() != 0 && numero.size() != 11 && numero.size() != 14)
        wAlerta(ID1 + "-" + ID2, "CNPJ-CPF", "CNPJ/CPF", MsgInvalido);
}

void TGerador::wCampoCNPJ(const std::string& ID, const std::string& CNPJ, int cPais, bool obrigatorio) {
    // For another country the number is ignored and an empty CNPJ tag is written; the minimum of 0
    // keeps that from raising an alert.
    if (cPais != CodigoPaisBrasil) {
        wCampo(tcStr, ID, "CNPJ", 0, 0, 1, "");
        return;
    }
    if (wCampoCNPJComLetras(*this, ID, "CNPJ", CNPJ, obrigatorio ? 1 : 0, "CNPJ(MF)", false)) return;
    const std::string numero = Algarismos(Trim(CNPJ));
    // No padding here, unlike wCampoCNPJCPF: 13 digits are written as they are and raise MsgMenor.
    wCampo(tcEsp, ID, "CNPJ", 14, 14, obrigatorio ? 1 : 0, numero, "CNPJ(MF)");
    if (!CNPJValido(numero)) wAlerta(ID, "CNPJ", "CNPJ(MF)", MsgInvalido);
}

// Follows wCampoCNPJ, with 11 digits and no branch for letters: any letter is dropped by
// Algarismos before the checks.
void TGerador::wCampoCPF(const std::string& ID, const std::string& CPF, int cPais, bool obrigatorio) {
    if (cPais != CodigoPaisBrasil) {
        wCampo(tcStr, ID, "CPF", 0, 0, 1, "");
        return;
    }
    const std::string numero = Algarismos(Trim(CPF));
    wCampo(tcEsp, ID, "CPF", 11, 11, obrigatorio ? 1 : 0, numero, "CPF");
    if (!CPFValido(numero)) wAlerta(ID, "CPF", "CPF", MsgInvalido);
}
