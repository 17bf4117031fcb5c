/*
 * Cuts elements out of XML by searching for tag characters, without building a tree. The public
 * functions look for a range in a search text and then cut the same range out of the text to copy,
 * so the two must agree byte for byte in their positions. LugarDoConteudo serves the lookups by
 * name, while LugarDoElementoComNamespace serves those that need a namespace declaration.
 * DocumentoAssinado adds the checks that make its cut unambiguous before returning it.
 */
#include "fiscal/xml/XmlTags.h"

#include <utility>

#include "fiscal/xml/XmlComentarios.h"
#include "fiscal/xml/XmlElementos.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The cast keeps the bytes of accented letters, negative where char is signed, from counting as
// blanks.
bool EhBranco(char c) { return static_cast<unsigned char>(c) <= 32; }

bool MesmoNome(const std::string& a, const std::string& b, bool ignorarCaixa) {
    return ignorarCaixa ? SameText(a, b) : a == b;
}

// The text to copy from and the text to search (XmlParaCopia), seen in place when the text holds nothing to
// leave out: the usual case, where a copy of a large document would only double its cost.
class TVistaParaCopia {
public:
    // The views own nothing: Original must outlive this object when they point straight into it.
    explicit TVistaParaCopia(const std::string& Original) {
        if (!TemComentariosXML(Original)) {
            Texto = Busca = Original;
            return;
        }
        // copia_ is filled before the views are taken, since they point into its strings.
        copia_ = XmlParaCopia(Original);
        Texto = copia_.Texto;
        Busca = copia_.Busca;
    }
    // A copied object's views would still point into the copia_ of the first one, hence no
    // copying.
    TVistaParaCopia(const TVistaParaCopia&) = delete;
    TVistaParaCopia& operator=(const TVistaParaCopia&) = delete;

    std::string_view Texto, Busca;

private:
    TXmlParaCopia copia_;
};

}  // namespace

namespace {

// Where LerConteudoTag finds what it returns, in the text to search: [first, second), npos when nowhere.
std::pair<size_t, size_t> LugarDoConteudo(std::string_view XML, const std::string& Tag, bool ElementoInteiro,
                                          bool AceitarPrefixo, bool IgnorarCaixa) {
    constexpr std::pair<size_t, size_t> nenhum{std::string::npos, std::string::npos};
    const std::string tag = Trim(Tag);
    // Without this a blank name would equal the empty name read from "<>".
    if (tag.empty()) return nenhum;
    std::string maiusculo;
    // Positions found in the upper-case text are used on XML, so UpperCase has to keep every byte
    // in its place.
    if (IgnorarCaixa) maiusculo = UpperCase(XML);
    const std::string_view busca = IgnorarCaixa ? std::string_view(maiusculo) : XML;
    for (size_t lt = XML.find('<'); lt != std::string::npos; lt = XML.find('<', lt + 1)) {
        size_t fimNome = lt + 1;
        while (fimNome < XML.size() && !EhBranco(XML[fimNome]) && XML[fimNome] != '>' && XML[fimNome] != '/' &&
               XML[fimNome] != '<')
            ++fimNome;
        // A name stopped by "/" is passed over, which drops closing tags ("</a>" stops at once,
        // with an empty name) and "<a/>". One stopped by another "<" or by the end of the text is
        // no start tag either.
        if (fimNome >= XML.size() || (!EhBranco(XML[fimNome]) && XML[fimNome] != '>')) continue;
        const std::string nome(XML.substr(lt + 1, fimNome - lt - 1));
        size_t doisPontos = nome.rfind(':');
        std::string local = AceitarPrefixo && doisPontos != std::string::npos ? nome.substr(doisPontos + 1) : nome;
        if (!MesmoNome(local, tag, IgnorarCaixa)) continue;

        size_t fimAbertura = XML.find('>', fimNome);
        // With no ">" left in the text no later start tag could end, so the search stops here
        // instead of going on.
        if (fimAbertura == std::string::npos) return nenhum;
        // The closing tag is built from the name as found, prefix included: "soap:Body" found for
        // "Body" must be closed by "</soap:Body>". It is upper-cased to match the text it is
        // searched in.
        const std::string fechamento = "</" + (IgnorarCaixa ? UpperCase(nome) : nome) + ">";
        size_t fecha = busca.find(fechamento, fimAbertura + 1);
        // The first element of that name decides: when it is never closed, later ones are not
        // tried.
        if (fecha == std::string::npos) return nenhum;
        // In "<a>x</a>" lt is 0, fimAbertura 2 and fecha 4: the whole element is [0, 8) and the
        // content [3, 4).
        if (ElementoInteiro) return {lt, fecha + fechamento.size()};
        return {fimAbertura + 1, fecha};
    }
    return nenhum;
}

}  // namespace

std::string LerConteudoTag(const std::string& Texto, const std::string& Tag, bool ElementoInteiro, bool AceitarPrefixo,
                           bool IgnorarCaixa) {
    const TVistaParaCopia copia(Texto);
    const auto [inicio, fim] = LugarDoConteudo(copia.Busca, Tag, ElementoInteiro, AceitarPrefixo, IgnorarCaixa);
    return inicio == std::string::npos ? "" : std::string(copia.Texto.substr(inicio, fim - inicio));
}

std::string_view ElementoNoLugar(const std::string& XML, const std::string& Tag) {
    // With comments the cut would come from a copy that dies with this function, and the view
    // returned has to point into XML itself. It stays valid only as long as XML is alive and
    // unchanged.
    if (TemComentariosXML(XML)) return {};
    const TVistaParaCopia copia(XML);
    const auto [inicio, fim] = LugarDoConteudo(copia.Busca, Tag, true, false, false);
    return inicio == std::string::npos ? std::string_view() : std::string_view(XML).substr(inicio, fim - inicio);
}

std::pair<size_t, size_t> LugarDoElemento(std::string_view Busca, const std::string& Tag, bool AceitarPrefixo,
                                          bool IgnorarCaixa) {
    return LugarDoConteudo(Busca, Tag, true, AceitarPrefixo, IgnorarCaixa);
}

std::pair<size_t, size_t> LugarDoElementoComNamespace(std::string_view XML, const std::string& Nome) {
    constexpr std::pair<size_t, size_t> nenhum{std::string::npos, std::string::npos};
    const std::string abre = "<" + Nome, fecha = "</" + Nome + ">";
    for (size_t p = XML.find(abre); p != std::string::npos; p = XML.find(abre, p + 1)) {
        const size_t depois = p + abre.size();
        // A blank must follow the name, so "<CTe" does not stop at "<CTeOS". A start tag without
        // attributes is skipped too, as it declares nothing.
        if (depois >= XML.size() || !EhBranco(XML[depois])) continue;
        const size_t fimAbertura = XML.find('>', depois);
        if (fimAbertura == std::string::npos) return nenhum;
        bool declara = false;
        // The blank before "xmlns=" keeps out a longer attribute name that merely ends in those
        // letters. XML[x - 1] exists because x lies after the element's name.
        for (size_t x = XML.find("xmlns=", depois); x != std::string::npos && x < fimAbertura && !declara;
             x = XML.find("xmlns=", x + 1))
            declara = EhBranco(XML[x - 1]);
        // An element of the right name without the declaration does not end the search; a later
        // one may still qualify.
        if (!declara) continue;
        const size_t fim = XML.find(fecha, fimAbertura);
        return fim == std::string::npos ? nenhum : std::pair{p, fim + fecha.size()};
    }
    return nenhum;
}

std::string ElementoComNamespace(const std::string& Texto, const std::string& Nome) {
    const TVistaParaCopia copia(Texto);
    const auto [inicio, fim] = LugarDoElementoComNamespace(copia.Busca, Nome);
    return inicio == std::string::npos ? "" : std::string(copia.Texto.substr(inicio, fim - inicio));
}

std::string DocumentoAssinado(const std::string& Texto, const std::string& Nome,
                              std::span<const char* const> Documentos, std::string& Erro) {
    Erro.clear();
    // Counting runs on the search text, so a document named inside a comment or a CDATA section
    // does not make the text ambiguous.
    const std::string XML = XmlParaCopia(Texto).Busca;
    size_t documentos = 0;
    std::string nomes;
    for (const char* d : Documentos) {
        documentos += ContarElementos(XML, d);
        nomes += std::string(nomes.empty() ? "" : ", ") + d;
    }
    // Only more than one is refused here. None at all is no error: the cut below comes back empty
    // and Erro stays "".
    if (documentos > 1) {
        Erro = "O texto tem " + std::to_string(documentos) + " documentos (" + nomes +
               "): não se sabe qual é o assinado, e nenhum é processado";
        return "";
    }
    const std::string documento = ElementoComNamespace(Texto, Nome);
    // The reference names the signed group by its Id ("#CTe3523..."); an empty one covers the whole document.
    const std::string marcacao = SoMarcacaoXML(documento);
    const std::string referencia = AtributoDoElemento(marcacao, "URI", "Reference").value_or("");
    // The emptiness test comes first because referencia[0] is read next. "#CTe35" passes only when
    // the Id read is "CTe35"; a reference without "#" is refused.
    if (!referencia.empty() &&
        (referencia[0] != '#' || AtributoDoElemento(marcacao, "Id", "").value_or("") != referencia.substr(1))) {
        Erro = "A assinatura do documento " + Nome + " se refere a \"" + referencia + "\", que não é o Id do documento";
        return "";
    }
    return documento;
}

std::string LerConteudoPrimeiraTag(const std::vector<std::string>& Tags, const std::string& XML, bool ElementoInteiro,
                                   bool AceitarPrefixo, bool IgnorarCaixa) {
    for (const auto& tag : Tags) {
        // Trimming comes before the test, so an element holding only blanks gives way to the next
        // name. With ElementoInteiro the tags themselves are text, so an element found wins even
        // without content. The order of Tags is the order of preference.
        std::string r = Trim(LerConteudoTag(XML, tag, ElementoInteiro, AceitarPrefixo, IgnorarCaixa));
        if (!r.empty()) return r;
    }
    return "";
}
