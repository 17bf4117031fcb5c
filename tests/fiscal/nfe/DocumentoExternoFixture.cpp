/*
 * Prepares the fiscal documents the typed tests start from and compares a text that was read and
 * written again with its source. Each stack's Original gives an unsigned text, its Assinado passes
 * that to Assinar and keeps the signed result for later calls, and Resumo condenses a read model
 * into one comparable line. Inventados flattens two texts through Folhas into path-to-value maps
 * and compares the values after Normalizado. Inserir and Trocado throw when a marker is absent, so
 * a test cannot go on with an unaltered text.
 */
#include "DocumentoExternoFixture.h"

#include <map>
#include <regex>
#include <stdexcept>

#include "NFeFixture.h"
#include "TestPaths.h"
#include "XmlTeste.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace externo {

namespace {

// "12.50" and "12.5" read the same; leading zeros stay, for "0123" is no "123" in a code or a zip code.
std::string Normalizado(std::string Valor) {
    static const std::regex decimal(R"(-?\d+\.\d+)");
    // The whole value must match, so "12", "1.0.0" and dates come back untouched.
    if (!std::regex_match(Valor, decimal)) return Valor;
    while (Valor.back() == '0') Valor.pop_back();
    // "12.50" has already ended as "12.5"; "100.00" stops at "100." because the dot halts the
    // loop, and loses the dot here to equal "100".
    if (Valor.back() == '.') Valor.pop_back();
    return Valor;
}

std::string Texto(const xmlChar* c) { return c ? reinterpret_cast<const char*>(c) : ""; }

// Every element text and attribute below No, by path: "NFe/infNFe/det[2]/prod/cProd", ".../@Id".
void Folhas(xmlNode* No, const std::string& Caminho, std::map<std::string, std::string>& Saida) {
    // libxml2 keeps namespace declarations outside this list, so an xmlns never becomes a path.
    for (xmlAttr* a = No->properties; a; a = a->next) {
        // The returned string is a copy the caller must free, and it is null for an empty
        // attribute, which Texto turns into "".
        xmlChar* v = xmlNodeListGetString(No->doc, a->children, 1);
        Saida[Caminho + "/@" + Texto(a->name)] = Texto(v);
        xmlFree(v);
    }
    std::map<std::string, int> vistos;
    bool temElementos = false;
    for (xmlNode* f = No->children; f; f = f->next) {
        if (f->type != XML_ELEMENT_NODE) continue;
        temElementos = true;
        const std::string nome = Texto(f->name);
        // The first sibling of a name gets no index and the second gets "[2]", so paths depend on
        // order among equal names.
        const int n = ++vistos[nome];
        Folhas(f, Caminho + "/" + nome + (n > 1 ? "[" + std::to_string(n) + "]" : ""), Saida);
    }
    // Text lying beside child elements, such as indentation, is dropped; a leaf without text is
    // still stored, with an empty value.
    if (temElementos) return;
    xmlChar* conteudo = xmlNodeGetContent(No);
    Saida[Caminho] = Trim(Texto(conteudo));
    xmlFree(conteudo);
}

std::map<std::string, std::string> Folhas(const std::string& Xml) {
    std::string erro;
    DocumentoXml doc = LerXml(Xml, &erro);
    if (!doc) throw std::logic_error("texto mal formado: " + erro);
    std::map<std::string, std::string> folhas;
    xmlNode* raiz = xmlDocGetRootElement(doc.get());
    Folhas(raiz, Texto(raiz->name), folhas);
    return folhas;
}

// The text without its first signature block.
std::string SemAssinatura(std::string Texto) {
    // The text must contain a signature: without one, inicio is npos and erase throws
    // std::out_of_range.
    const std::string fim = "</Signature>";
    const size_t inicio = Texto.find("<Signature ");
    return Texto.erase(inicio, Texto.find(fim) + fim.size() - inicio);
}

}  // namespace

template <class Pilha>
std::string Assinar(const std::string& Xml) {
    return AssinadorNFe().Assinar(Xml, Pilha::Raiz, Pilha::Grupo);
}
// The template body is visible here alone, so a new stack needs its own line or its callers fail
// to link.
template std::string Assinar<PilhaCTe>(const std::string&);
template std::string Assinar<PilhaCTeOS>(const std::string&);
template std::string Assinar<PilhaNFe>(const std::string&);
template std::string Assinar<PilhaMDFe>(const std::string&);

template <class Pilha>
const std::string& EventoAssinado() {
    // The first call for a stack reads and signs; later calls return the same string, whose
    // reference stays valid until the program ends.
    static const std::string assinado =
        AssinadorNFe().Assinar(LerArquivoBytes(ArquivoDadosTeste(Pilha::ArquivoEvento)), Pilha::Pedido, "infEvento");
    return assinado;
}
template const std::string& EventoAssinado<PilhaCTe>();
template const std::string& EventoAssinado<PilhaNFe>();
template const std::string& EventoAssinado<PilhaMDFe>();

std::string PilhaCTe::Original() { return SemAssinatura(LerArquivoBytes(ArquivoDadosTeste("cte/cte57.xml"))); }

const std::string& PilhaCTe::Assinado() {
    static const std::string assinado = Assinar<PilhaCTe>(Original());
    return assinado;
}

std::string PilhaCTe::Resumo(const Modelo& M) {
    return "nCT=" + std::to_string(M.ide.nCT) + " emit=" + M.emit.xNome +
           " vTPrest=" + FormatarDecimal(M.vPrest.vTPrest, 2) +
           " documentos=" + std::to_string(M.infCTeNorm.infDoc.infNFe.Count());
}

std::string PilhaCTeOS::Original() { return SemAssinatura(LerArquivoBytes(ArquivoDadosTeste("cte/cteos67.xml"))); }

// Hides the inherited function, so the text is signed under the root "CTeOS" while the group
// "infCte" comes from PilhaCTe.
const std::string& PilhaCTeOS::Assinado() {
    static const std::string assinado = Assinar<PilhaCTeOS>(Original());
    return assinado;
}

// The fixture is indented, and the blanks between its elements would be signed: it is signed as the writer writes
// it, on one line.
std::string PilhaNFe::Original() {
    Modelo lido;
    Ler<PilhaNFe>(lido, LerDadoNFe("nfe55.xml"));
    return Escrever<PilhaNFe>(lido, TTimeZoneConf());
}

const std::string& PilhaNFe::Assinado() {
    static const std::string assinado = Assinar<PilhaNFe>(Original());
    return assinado;
}

std::string PilhaNFe::Resumo(const Modelo& M) {
    std::string r = "nNF=" + std::to_string(M.Ide.nNF) + " emit=" + M.Emit.xNome +
                    " vNF=" + FormatarDecimal(M.Total.ICMSTot.vNF, 2) + " itens=" + std::to_string(M.Det.Count());
    for (const auto& item : M.Det) r += " [" + item.Prod.cProd + " " + item.Prod.xProd + "]";
    return r;
}

std::string PilhaMDFe::Original() {
    // The manifest element is taken out first, so the signature search runs within that element's
    // text.
    return SemAssinatura(ElementoComNamespace(LerArquivoBytes(ArquivoDadosTeste("mdfe/mdfe-rodoviario.xml")), Raiz));
}

const std::string& PilhaMDFe::Assinado() {
    static const std::string assinado = Assinar<PilhaMDFe>(Original());
    return assinado;
}

std::string PilhaMDFe::Resumo(const Modelo& M) {
    // Sums over the unloading municipalities: one with 2 CT-e and 1 NF-e plus another with 1 NF-e
    // gives 4.
    int documentos = 0;
    for (const auto& municipio : M.infDoc.infMunDescarga)
        documentos += municipio.infCTe.Count() + municipio.infNFe.Count();
    return "nMDF=" + std::to_string(M.Ide.nMDF) + " emit=" + M.emit.xNome + " placa=" + M.rodo.veicTracao.placa +
           " documentos=" + std::to_string(documentos);
}

std::vector<TTimeZoneConf> FusosDoEscritor() {
    // The first entry keeps the default-constructed setting.
    std::vector<TTimeZoneConf> fusos(3);
    fusos[1].SetModoDeteccao(tzPCN);
    fusos[2].SetModoDeteccao(tzManual);
    fusos[2].SetTimeZoneStr("-01:00");
    return fusos;
}

std::string Inserir(std::string Texto, const std::string& Marca, const std::string& Trecho, bool Depois) {
    const size_t p = Texto.find(Marca);
    if (p == std::string::npos) throw std::logic_error("marca ausente: " + Marca);
    return Texto.insert(Depois ? p + Marca.size() : p, Trecho);
}

std::string Trocado(std::string Texto, const Trocas& T) {
    // Each search restarts at the beginning of the text already changed, so a later pair can match
    // what an earlier one put in: {a, b} then {b, c} turns "a" into "c".
    for (const auto& [de, para] : T) {
        const size_t p = Texto.find(de);
        if (p == std::string::npos) throw std::logic_error("marca ausente: " + de);
        Texto.replace(p, de.size(), para);
    }
    return Texto;
}

// The comparison runs one way: what Original holds and Escrito lacks is not reported. Dropping the
// first of two equal siblings does show up where the values differ, since the second then takes
// the unindexed path.
std::vector<std::string> Inventados(const std::string& Original, const std::string& Escrito) {
    const std::map<std::string, std::string> antes = Folhas(Original);
    std::vector<std::string> inventados;
    for (const auto& [caminho, valor] : Folhas(Escrito)) {
        const auto lido = antes.find(caminho);
        if (lido == antes.end() || Normalizado(lido->second) != Normalizado(valor))
            inventados.push_back(caminho + "=" + valor);
    }
    return inventados;
}

std::vector<std::string> DatasHoras(const std::string& Xml) {
    // The enclosing ">" and "<" demand that the timestamp be the element's entire text, which
    // leaves attributes out; a time ending in "Z" or with fractional seconds does not match.
    static const std::regex dataHora(R"(>(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)<)");
    std::vector<std::string> r;
    for (auto i = std::sregex_iterator(Xml.begin(), Xml.end(), dataHora); i != std::sregex_iterator(); ++i)
        r.push_back((*i)[1]);
    return r;
}

}  // namespace externo
