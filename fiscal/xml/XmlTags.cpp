#include "fiscal/xml/XmlTags.h"

#include <utility>

#include "fiscal/xml/ROZuException.h"
#include "fiscal/xml/XmlComentarios.h"
#include "platform/rtl/TextUtil.h"

namespace {

bool EhBranco(char c) { return static_cast<unsigned char>(c) <= 32; }

bool MesmoNome(const std::string& a, const std::string& b, bool ignorarCaixa) {
    return ignorarCaixa ? SameText(a, b) : a == b;
}

// The text to copy from and the text to search (XmlParaCopia), seen in place when the text holds nothing to
// leave out: the usual case, where a copy of a large document would only double its cost.
class TVistaParaCopia {
public:
    explicit TVistaParaCopia(const std::string& Original) {
        if (!TemComentariosXML(Original)) {
            Texto = Busca = Original;
            return;
        }
        copia_ = XmlParaCopia(Original);
        Texto = copia_.Texto;
        Busca = copia_.Busca;
    }
    TVistaParaCopia(const TVistaParaCopia&) = delete;
    TVistaParaCopia& operator=(const TVistaParaCopia&) = delete;

    std::string_view Texto, Busca;

private:
    TXmlParaCopia copia_;
};

}  // namespace

namespace {

// Where LerConteudoTag finds what it returns, in the text to copy from: [first, second), npos when nowhere.
std::pair<size_t, size_t> LugarDoConteudo(const TVistaParaCopia& Copia, const std::string& Tag, bool ElementoInteiro,
                                          bool AceitarPrefixo, bool IgnorarCaixa) {
    constexpr std::pair<size_t, size_t> nenhum{std::string::npos, std::string::npos};
    const std::string tag = Trim(Tag);
    if (tag.empty()) return nenhum;
    const std::string_view XML = Copia.Busca;
    std::string maiusculo;
    if (IgnorarCaixa) maiusculo = UpperCase(XML);
    const std::string_view busca = IgnorarCaixa ? std::string_view(maiusculo) : XML;
    for (size_t lt = XML.find('<'); lt != std::string::npos; lt = XML.find('<', lt + 1)) {
        size_t fimNome = lt + 1;
        while (fimNome < XML.size() && !EhBranco(XML[fimNome]) && XML[fimNome] != '>' && XML[fimNome] != '/' &&
               XML[fimNome] != '<')
            ++fimNome;
        if (fimNome >= XML.size() || (!EhBranco(XML[fimNome]) && XML[fimNome] != '>')) continue;
        const std::string nome(XML.substr(lt + 1, fimNome - lt - 1));
        size_t doisPontos = nome.rfind(':');
        std::string local = AceitarPrefixo && doisPontos != std::string::npos ? nome.substr(doisPontos + 1) : nome;
        if (!MesmoNome(local, tag, IgnorarCaixa)) continue;

        size_t fimAbertura = XML.find('>', fimNome);
        if (fimAbertura == std::string::npos) return nenhum;
        const std::string fechamento = "</" + (IgnorarCaixa ? UpperCase(nome) : nome) + ">";
        size_t fecha = busca.find(fechamento, fimAbertura + 1);
        if (fecha == std::string::npos) return nenhum;
        if (ElementoInteiro) return {lt, fecha + fechamento.size()};
        return {fimAbertura + 1, fecha};
    }
    return nenhum;
}

}  // namespace

std::string LerConteudoTag(const std::string& Texto, const std::string& Tag, bool ElementoInteiro, bool AceitarPrefixo,
                           bool IgnorarCaixa) {
    const TVistaParaCopia copia(Texto);
    const auto [inicio, fim] = LugarDoConteudo(copia, Tag, ElementoInteiro, AceitarPrefixo, IgnorarCaixa);
    return inicio == std::string::npos ? "" : std::string(copia.Texto.substr(inicio, fim - inicio));
}

std::string_view ElementoNoLugar(const std::string& XML, const std::string& Tag) {
    if (TemComentariosXML(XML)) return {};
    const TVistaParaCopia copia(XML);
    const auto [inicio, fim] = LugarDoConteudo(copia, Tag, true, false, false);
    return inicio == std::string::npos ? std::string_view() : std::string_view(XML).substr(inicio, fim - inicio);
}

std::string ElementoComNamespace(const std::string& Texto, const std::string& Nome) {
    const TVistaParaCopia copia(Texto);
    const std::string_view XML = copia.Busca;
    const std::string abre = "<" + Nome, fecha = "</" + Nome + ">";
    for (size_t p = XML.find(abre); p != std::string::npos; p = XML.find(abre, p + 1)) {
        const size_t depois = p + abre.size();
        if (depois >= XML.size() || !EhBranco(XML[depois])) continue;
        const size_t fimAbertura = XML.find('>', depois);
        if (fimAbertura == std::string::npos) return "";
        bool declara = false;
        for (size_t x = XML.find("xmlns=", depois); x != std::string::npos && x < fimAbertura && !declara;
             x = XML.find("xmlns=", x + 1))
            declara = EhBranco(XML[x - 1]);
        if (!declara) continue;
        const size_t fim = XML.find(fecha, fimAbertura);
        return fim == std::string::npos ? "" : std::string(copia.Texto.substr(p, fim + fecha.size() - p));
    }
    return "";
}

namespace {

// How many start tags of the element Nome the text holds.
size_t ContarElementos(std::string_view XML, std::string_view Nome) {
    const std::string abre = "<" + std::string(Nome);
    size_t n = 0;
    for (size_t p = XML.find(abre); p != std::string::npos; p = XML.find(abre, p + 1)) {
        const size_t depois = p + abre.size();
        if (depois < XML.size() && (EhBranco(XML[depois]) || XML[depois] == '>' || XML[depois] == '/')) ++n;
    }
    return n;
}

// The value of the first attribute Nome (double or single quotes) in the text; '' when none.
std::string Atributo(const std::string& Texto, const std::string& Nome) {
    for (size_t p = Texto.find(Nome + "="); p != std::string::npos; p = Texto.find(Nome + "=", p + 1)) {
        if (p == 0 || !EhBranco(Texto[p - 1])) continue;
        const size_t aspas = p + Nome.size() + 1;
        if (aspas >= Texto.size() || (Texto[aspas] != '"' && Texto[aspas] != '\'')) continue;
        const size_t fim = Texto.find(Texto[aspas], aspas + 1);
        return fim == std::string::npos ? "" : Texto.substr(aspas + 1, fim - aspas - 1);
    }
    return "";
}

}  // namespace

std::string DocumentoAssinado(const std::string& Texto, const std::string& Nome,
                              std::span<const char* const> Documentos, std::string& Erro) {
    Erro.clear();
    const std::string XML = XmlParaCopia(Texto).Busca;
    size_t documentos = 0;
    std::string nomes;
    for (const char* d : Documentos) {
        documentos += ContarElementos(XML, d);
        nomes += std::string(nomes.empty() ? "" : ", ") + d;
    }
    if (documentos > 1) {
        Erro = "O texto tem " + std::to_string(documentos) + " documentos (" + nomes +
               "): não se sabe qual é o assinado, e nenhum é processado";
        return "";
    }
    const std::string documento = ElementoComNamespace(Texto, Nome);
    // The reference names the signed group by its Id ("#CTe3523..."); an empty one covers the whole document.
    const std::string referencia = Atributo(documento, "URI");
    if (!referencia.empty() && (referencia[0] != '#' || Atributo(documento, "Id") != referencia.substr(1))) {
        Erro = "A assinatura do documento " + Nome + " se refere a \"" + referencia + "\", que não é o Id do documento";
        return "";
    }
    return documento;
}

namespace {

bool FimDeNome(char c) { return EhBranco(c) || c == '>' || c == '/' || c == '='; }

size_t SaltarBrancos(std::string_view Texto, size_t De) {
    while (De < Texto.size() && EhBranco(Texto[De])) ++De;
    return De;
}

// Whether the start tag's name is Elemento, alone or after a namespace prefix.
bool NomeDoElemento(std::string_view Nome, std::string_view Elemento) {
    return Nome == Elemento || (Nome.size() > Elemento.size() && Nome.ends_with(Elemento) &&
                                Nome[Nome.size() - Elemento.size() - 1] == ':');
}

// The attributes of the start tag whose name ends at De: the value of Nome, or nullopt when the tag ends without
// it or stops being well formed.
std::optional<std::string> AtributoNaAbertura(std::string_view XML, size_t De, std::string_view Nome) {
    for (size_t p = SaltarBrancos(XML, De); p < XML.size() && XML[p] != '>' && XML[p] != '/';) {
        size_t fimNome = p;
        while (fimNome < XML.size() && !FimDeNome(XML[fimNome])) ++fimNome;
        const std::string_view nome = XML.substr(p, fimNome - p);
        size_t igual = SaltarBrancos(XML, fimNome);
        if (nome.empty() || igual >= XML.size() || XML[igual] != '=') return std::nullopt;
        const size_t aspas = SaltarBrancos(XML, igual + 1);
        if (aspas >= XML.size() || (XML[aspas] != '"' && XML[aspas] != '\'')) return std::nullopt;
        const size_t fecha = XML.find(XML[aspas], aspas + 1);
        if (fecha == std::string_view::npos) return std::nullopt;
        if (nome == Nome) return std::string(XML.substr(aspas + 1, fecha - aspas - 1));
        p = SaltarBrancos(XML, fecha + 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> AtributoDoElemento(std::string_view XML, std::string_view Nome, std::string_view Elemento) {
    for (size_t lt = XML.find('<'); lt != std::string_view::npos; lt = XML.find('<', lt + 1)) {
        size_t fimNome = lt + 1;
        while (fimNome < XML.size() && !FimDeNome(XML[fimNome]) && XML[fimNome] != '<') ++fimNome;
        const std::string_view nome = XML.substr(lt + 1, fimNome - lt - 1);
        if (nome.empty() || nome[0] == '/' || nome[0] == '!' || nome[0] == '?') continue;
        if (!Elemento.empty() && !NomeDoElemento(nome, Elemento)) continue;
        std::optional<std::string> valor = AtributoNaAbertura(XML, fimNome, Nome);
        if (valor || !Elemento.empty()) return valor;
    }
    return std::nullopt;
}

void RecusarElementosRepetidos(std::string_view XML, std::span<const char* const> Elementos) {
    for (const char* elemento : Elementos)
        if (ContarElementos(XML, elemento) > 1)
            throw EROZuException(std::string("mais de um elemento ") + elemento + " no arquivo");
}

std::string LerConteudoPrimeiraTag(const std::vector<std::string>& Tags, const std::string& XML, bool ElementoInteiro,
                                   bool AceitarPrefixo, bool IgnorarCaixa) {
    for (const auto& tag : Tags) {
        std::string r = Trim(LerConteudoTag(XML, tag, ElementoInteiro, AceitarPrefixo, IgnorarCaixa));
        if (!r.empty()) return r;
    }
    return "";
}
