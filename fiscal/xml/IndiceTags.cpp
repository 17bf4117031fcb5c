#include "fiscal/xml/IndiceTags.h"

#include <algorithm>
#include <cstring>

namespace {

bool TerminaNome(char c) { return c == '>' || c == ':' || c == '/' || c == '<' || static_cast<unsigned char>(c) <= 32; }

char Maiuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// FNV-1a over the upper-cased name, then the kind and the end character.
uint64_t Hash(std::string_view Nome, TIndiceTags::Tipo Tipo, char Fim) {
    uint64_t h = 1469598103934665603ull;
    const auto mais = [&h](unsigned char c) { h = (h ^ c) * 1099511628211ull; };
    for (char c : Nome) mais(static_cast<unsigned char>(Maiuscula(c)));
    mais(static_cast<unsigned char>(Tipo));
    mais(static_cast<unsigned char>(Fim));
    return h;
}

bool MesmoNomeSemCaixa(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (Maiuscula(A[i]) != Maiuscula(B[i])) return false;
    return true;
}

}  // namespace

bool TIndiceTags::NomeIndexavel(std::string_view Nome) {
    return !Nome.empty() && Nome.size() < 0xFFFF && std::none_of(Nome.begin(), Nome.end(), TerminaNome);
}

void TIndiceTags::Construir(std::string_view Texto) {
    texto_ = Texto;
    marcas_.clear();
    // One mark per "<" at most: counted first, so the marks are never moved while they are made.
    size_t menores = 0;
    for (const char* p = Texto.data();
         (p = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(Texto.data() + Texto.size() - p)))) !=
         nullptr;
         ++p)
        ++menores;
    marcas_.reserve(menores);
    const char* inicio = Texto.data();
    const char* fim = inicio + Texto.size();
    for (const char* p = static_cast<const char*>(std::memchr(inicio, '<', Texto.size())); p;
         p = static_cast<const char*>(std::memchr(p + 1, '<', static_cast<size_t>(fim - p - 1)))) {
        const char* nome = p + 1;
        Tipo tipo = Tipo::Abertura;
        if (nome < fim && *nome == '/') {
            tipo = Tipo::Fechamento;
            ++nome;
        }
        const char* q = nome;
        while (q < fim && !TerminaNome(*q)) ++q;
        if (q == nome || q == fim || q - nome >= 0xFFFF) continue;  // no name, or nothing ends it
        const std::string_view n(nome, static_cast<size_t>(q - nome));
        marcas_.push_back(
            {Hash(n, tipo, *q), static_cast<uint32_t>(p - inicio), static_cast<uint16_t>(n.size()), tipo, *q});
    }

    // Keys by open addressing, then the positions of each key side by side (a counting sort keeps text order).
    chaves_.assign(64, Chave{});
    usadas_ = 0;
    for (size_t i = 0; i < marcas_.size(); ++i) Localizar(static_cast<uint32_t>(i), true);
    chaveDaMarca_.resize(marcas_.size());
    for (size_t i = 0; i < marcas_.size(); ++i) {
        chaveDaMarca_[i] = static_cast<uint32_t>(Localizar(static_cast<uint32_t>(i), false));
        ++chaves_[chaveDaMarca_[i]].quantidade;
    }
    uint32_t soma = 0;
    for (Chave& c : chaves_) {
        c.inicio = soma;
        soma += c.quantidade;
        c.quantidade = 0;
    }
    posicoes_.resize(marcas_.size());
    for (size_t i = 0; i < marcas_.size(); ++i) {
        Chave& c = chaves_[chaveDaMarca_[i]];
        posicoes_[c.inicio + c.quantidade++] = marcas_[i].posicao;
    }
}

size_t TIndiceTags::Localizar(uint32_t Indice, bool Criar) {
    const Marca& m = marcas_[Indice];
    const std::string_view nome = m.Nome(texto_);
    for (size_t s = m.hash & (chaves_.size() - 1);; s = (s + 1) & (chaves_.size() - 1)) {
        Chave& c = chaves_[s];
        if (!c.usada) {
            if (2 * (usadas_ + 1) > chaves_.size()) {
                Crescer();
                return Localizar(Indice, Criar);
            }
            c = {m.hash, m.posicao + (m.tipo == Tipo::Fechamento ? 2u : 1u), m.tamanho, m.tipo, m.fim, true, 0, 0};
            ++usadas_;
            return s;
        }
        if (c.hash == m.hash && c.tipo == m.tipo && c.fim == m.fim &&
            MesmoNomeSemCaixa(texto_.substr(c.nome, c.tamanho), nome))
            return s;
    }
}

void TIndiceTags::Crescer() {
    std::vector<Chave> antigas(chaves_.size() * 2);
    antigas.swap(chaves_);
    for (const Chave& c : antigas) {
        if (!c.usada) continue;
        size_t s = c.hash & (chaves_.size() - 1);
        while (chaves_[s].usada) s = (s + 1) & (chaves_.size() - 1);
        chaves_[s] = c;
    }
}

const TIndiceTags::Chave* TIndiceTags::Achar(Tipo tipo, std::string_view Nome, char Fim) const {
    if (chaves_.empty()) return nullptr;
    const uint64_t h = Hash(Nome, tipo, Fim);
    for (size_t s = h & (chaves_.size() - 1);; s = (s + 1) & (chaves_.size() - 1)) {
        const Chave& c = chaves_[s];
        if (!c.usada) return nullptr;
        if (c.hash == h && c.tipo == tipo && c.fim == Fim && MesmoNomeSemCaixa(texto_.substr(c.nome, c.tamanho), Nome))
            return &c;
    }
}

size_t TIndiceTags::Buscar(Tipo tipo, std::string_view Nome, char Fim, size_t De, size_t Ate, bool IgnorarCaixa) const {
    const Chave* c = Achar(tipo, Nome, Fim);
    if (!c) return npos;
    const uint32_t* ultima = posicoes_.data() + c->inicio + c->quantidade;
    const uint32_t* i = std::lower_bound(posicoes_.data() + c->inicio, ultima, De);
    const size_t inicioDoNome = tipo == Tipo::Fechamento ? 2 : 1;
    for (; i != ultima; ++i) {
        if (*i + inicioDoNome + Nome.size() + 1 > Ate) return npos;
        if (IgnorarCaixa || texto_.compare(*i + inicioDoNome, Nome.size(), Nome) == 0) return *i;
    }
    return npos;
}
