#include "fiscal/xml/XmlElementos.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fiscal/xml/ROZuException.h"
#include "fiscal/xml/XmlEntidades.h"

namespace {

bool EhBranco(char c) { return static_cast<unsigned char>(c) <= 32; }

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

// Calls Atributo(name, the attribute as written: name="value") for each attribute of the start tag whose name ends
// at De, until it returns true. Where the tag's attributes end (at its "/" or ">"), or npos when the tag stops being
// well formed or Atributo stopped the walk.
template <class F>
size_t ParaCadaAtributo(std::string_view XML, size_t De, F Atributo) {
    size_t p = SaltarBrancos(XML, De);
    while (p < XML.size() && XML[p] != '>' && XML[p] != '/') {
        size_t fimNome = p;
        while (fimNome < XML.size() && !FimDeNome(XML[fimNome])) ++fimNome;
        const std::string_view nome = XML.substr(p, fimNome - p);
        size_t igual = SaltarBrancos(XML, fimNome);
        if (nome.empty() || igual >= XML.size() || XML[igual] != '=') return std::string_view::npos;
        const size_t aspas = SaltarBrancos(XML, igual + 1);
        if (aspas >= XML.size() || (XML[aspas] != '"' && XML[aspas] != '\'')) return std::string_view::npos;
        const size_t fecha = XML.find(XML[aspas], aspas + 1);
        if (fecha == std::string_view::npos) return std::string_view::npos;
        if (Atributo(nome, XML.substr(p, fecha + 1 - p))) return std::string_view::npos;
        p = SaltarBrancos(XML, fecha + 1);
    }
    return p < XML.size() ? p : std::string_view::npos;
}

// The attributes of the start tag whose name ends at De: the value of Nome, or nullopt when the tag ends without
// it or stops being well formed.
std::optional<std::string> AtributoNaAbertura(std::string_view XML, size_t De, std::string_view Nome) {
    std::optional<std::string> valor;
    ParaCadaAtributo(XML, De, [&](std::string_view nome, std::string_view Escrito) {
        if (nome != Nome) return false;
        const size_t aspas = Escrito.find_first_of("\"'");
        valor = DecodificarTextoXML(std::string(Escrito.substr(aspas + 1, Escrito.size() - aspas - 2)));
        return true;
    });
    return valor;
}

// An attribute of the xml namespace or a namespace declaration: what an element inherits in the canonical form.
bool AtributoHerdavel(std::string_view Nome) {
    return Nome.starts_with("xml:") || Nome == "xmlns" || Nome.starts_with("xmlns:");
}

}  // namespace

size_t InicioDoElemento(std::string_view XML, std::string_view Nome, size_t De) {
    const std::string abre = "<" + std::string(Nome);
    for (size_t p = XML.find(abre, De); p != std::string::npos; p = XML.find(abre, p + 1)) {
        const size_t depois = p + abre.size();
        if (depois < XML.size() && (EhBranco(XML[depois]) || XML[depois] == '>' || XML[depois] == '/')) return p;
    }
    return std::string_view::npos;
}

size_t ContarElementos(std::string_view XML, std::string_view Nome) {
    size_t n = 0;
    for (size_t p = InicioDoElemento(XML, Nome); p != std::string_view::npos; p = InicioDoElemento(XML, Nome, p + 1))
        ++n;
    return n;
}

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

// One pass over the start tags, each name looked up in the list, instead of one search of the text per element.
void RecusarElementosRepetidos(std::string_view XML, std::span<const char* const> Elementos) {
    std::vector<std::string_view> nomes(Elementos.begin(), Elementos.end());
    std::vector<size_t> vistos(nomes.size(), 0);
    // The lengths the names have (bit n: some name has n characters; the last bit stands for every longer one), so
    // that most tags are passed over without a comparison.
    constexpr size_t ultimoBit = 63;
    uint64_t tamanhos = 0;
    for (std::string_view n : nomes) tamanhos |= uint64_t{1} << std::min(n.size(), ultimoBit);
    for (size_t lt = XML.find('<'); lt != std::string_view::npos; lt = XML.find('<', lt + 1)) {
        size_t fim = lt + 1;
        while (fim < XML.size() && !EhBranco(XML[fim]) && XML[fim] != '>' && XML[fim] != '/') ++fim;
        if (fim >= XML.size()) break;
        const std::string_view nome = XML.substr(lt + 1, fim - lt - 1);
        if ((tamanhos >> std::min(nome.size(), ultimoBit) & 1) == 0) continue;
        for (size_t i = 0; i < nomes.size(); ++i)
            if (nome == nomes[i]) ++vistos[i];
    }
    for (size_t i = 0; i < nomes.size(); ++i)
        if (vistos[i] > 1) throw EROZuException("mais de um elemento " + std::string(nomes[i]) + " no arquivo");
}

std::string AtributosHerdados(std::string_view Marcacao, size_t Posicao) {
    // The inheritable attributes of each element still open at Posicao, outermost first.
    std::vector<std::vector<std::pair<std::string_view, std::string_view>>> abertos;
    for (size_t lt = Marcacao.find('<'); lt < Posicao; lt = Marcacao.find('<', lt + 1)) {
        if (lt + 1 < Marcacao.size() && Marcacao[lt + 1] == '/') {
            if (!abertos.empty()) abertos.pop_back();
            continue;
        }
        size_t fimNome = lt + 1;
        while (fimNome < Marcacao.size() && !FimDeNome(Marcacao[fimNome]) && Marcacao[fimNome] != '<') ++fimNome;
        if (fimNome == lt + 1) continue;
        std::vector<std::pair<std::string_view, std::string_view>> herdaveis;
        const size_t fim = ParaCadaAtributo(Marcacao, fimNome, [&](std::string_view Nome, std::string_view Escrito) {
            if (AtributoHerdavel(Nome)) herdaveis.emplace_back(Nome, Escrito);
            return false;
        });
        if (fim != std::string_view::npos && Marcacao[fim] == '>') abertos.push_back(std::move(herdaveis));
    }
    // The nearest occurrence of each, unless the element itself carries it.
    std::vector<std::string_view> vistos;
    size_t fimNome = Posicao + 1;
    while (fimNome < Marcacao.size() && !FimDeNome(Marcacao[fimNome])) ++fimNome;
    ParaCadaAtributo(Marcacao, fimNome, [&](std::string_view Nome, std::string_view) {
        if (AtributoHerdavel(Nome)) vistos.push_back(Nome);
        return false;
    });
    std::string herdados;
    for (auto nivel = abertos.rbegin(); nivel != abertos.rend(); ++nivel)
        for (const auto& [nome, escrito] : *nivel) {
            if (std::ranges::find(vistos, nome) != vistos.end()) continue;
            vistos.push_back(nome);
            herdados.append(" ").append(escrito);
        }
    return herdados;
}

TFechamentoXml FechamentoDoElemento(std::string_view XML, std::string_view Nome, size_t De) {
    const std::string marca = "</" + std::string(Nome);
    for (size_t p = XML.find(marca, De); p != std::string_view::npos; p = XML.find(marca, p + 1)) {
        const size_t fim = SaltarBrancos(XML, p + marca.size());
        if (fim < XML.size() && XML[fim] == '>') return {p, fim + 1};
    }
    return {};
}
