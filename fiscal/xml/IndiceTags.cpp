/*
 * Turns a text into lists of tag positions, one per distinct key of name, kind and end character,
 * which Buscar then searches by bisection. Construir walks the text twice with ParaCadaTag, and
 * Numero gives each new key its place in chaves_. Vaga is the single probe that both Numero and
 * Buscar go through, so both must hash and compare names the same way. Keys hold no name text,
 * only an offset into texto_, so look-ups read the original text again.
 */
#include "fiscal/xml/IndiceTags.h"

#include <algorithm>
#include <cstring>

namespace {

// The cast matters: where char is signed, the bytes of an accented UTF-8 letter are negative and
// would otherwise count as blanks.
bool TerminaNome(char c) { return c == '>' || c == ':' || c == '/' || c == '<' || static_cast<unsigned char>(c) <= 32; }

char Maiuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// FNV-1a over the upper-cased name, then (HashCompleto) the kind and the end character.
constexpr uint64_t PrimoFNV = 1099511628211ull;

uint64_t HashDoNome(std::string_view Nome) {
    uint64_t h = 1469598103934665603ull;
    for (char c : Nome) h = (h ^ static_cast<unsigned char>(Maiuscula(c))) * PrimoFNV;
    return h;
}

uint64_t HashCompleto(uint64_t HashDoNome, TIndiceTags::Tipo Tipo, char Fim) {
    const uint64_t h = (HashDoNome ^ static_cast<unsigned char>(Tipo)) * PrimoFNV;
    return (h ^ static_cast<unsigned char>(Fim)) * PrimoFNV;
}

uint64_t Hash(std::string_view Nome, TIndiceTags::Tipo Tipo, char Fim) {
    return HashCompleto(HashDoNome(Nome), Tipo, Fim);
}

// Folds the same ASCII letters as HashDoNome does, so names that compare equal here also hash
// equal.
bool MesmoNomeSemCaixa(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (Maiuscula(A[i]) != Maiuscula(B[i])) return false;
    return true;
}

// Calls Marca(position of "<", name, kind, end character) for each tag of the
// text, in text order.
template <class F>
void ParaCadaTag(std::string_view Texto, F Marca) {
    const char* inicio = Texto.data();
    const char* fim = inicio + Texto.size();
    // The search resumes one character after each "<", not after the name, so in "<a<b>" both "a"
    // (ended by "<") and "b" are reported.
    for (const char* p = static_cast<const char*>(std::memchr(inicio, '<', Texto.size())); p;
         p = static_cast<const char*>(std::memchr(p + 1, '<', static_cast<size_t>(fim - p - 1)))) {
        const char* nome = p + 1;
        TIndiceTags::Tipo tipo = TIndiceTags::Tipo::Abertura;
        if (nome < fim && *nome == '/') {
            tipo = TIndiceTags::Tipo::Fechamento;
            ++nome;
        }
        const char* q = nome;
        while (q < fim && !TerminaNome(*q)) ++q;
        // The length limit lets the size fit the 16-bit tamanho of a key.
        if (q == nome || q == fim || q - nome >= 0xFFFF) continue;  // no name, or nothing ends it
        Marca(static_cast<uint32_t>(p - inicio), std::string_view(nome, static_cast<size_t>(q - nome)), tipo, *q);
    }
}

}  // namespace

bool TIndiceTags::NomeIndexavel(std::string_view Nome) {
    return !Nome.empty() && Nome.size() < 0xFFFF && std::none_of(Nome.begin(), Nome.end(), TerminaNome);
}

void TIndiceTags::Construir(std::string_view Texto) {
    texto_ = Texto;
    chaves_.clear();
    tabela_.assign(64, 0);
    // First pass: each tag's key, counted and noted. Second pass: the positions of each key side by side (a
    // counting sort keeps text order), each tag's key taken from the note instead of being looked up again.
    std::vector<uint32_t> chaveDaTag;
    // Numero may move chaves_ as it appends, so the number is taken first and the vector indexed
    // afterwards.
    ParaCadaTag(Texto, [&](uint32_t Posicao, std::string_view Nome, Tipo tipo, char Fim) {
        const uint32_t posicaoDoNome = Posicao + (tipo == Tipo::Fechamento ? 2u : 1u);
        const size_t numero = Numero(Hash(Nome, tipo, Fim), Nome, tipo, Fim, posicaoDoNome);
        ++chaves_[numero].quantidade;
        chaveDaTag.push_back(static_cast<uint32_t>(numero));
    });
    // For "<a><b><a>" the tags note keys 0, 1, 0; the counts 2 and 1 give starts 0 and 2, and
    // posicoes_ ends as 0, 6, 3.
    uint32_t soma = 0;
    for (Chave& c : chaves_) {
        c.inicio = soma;
        soma += c.quantidade;
        // From here quantidade serves as the fill cursor of the second pass, which brings it back
        // to the full count.
        c.quantidade = 0;
    }
    posicoes_.assign(soma, 0);
    size_t tag = 0;
    ParaCadaTag(Texto, [&](uint32_t Posicao, std::string_view, Tipo, char) {
        Chave& c = chaves_[chaveDaTag[tag++]];
        posicoes_[c.inicio + c.quantidade++] = Posicao;
    });
}

// Linear probing from the hash's low bits. It ends because the table is never more than half full,
// so a free slot always turns up. The table must not be empty. Names differing only in case share
// one key, and an equal hash alone is not trusted: the name is compared too.
size_t TIndiceTags::Vaga(uint64_t h, std::string_view Nome, Tipo tipo, char Fim) const {
    const size_t mascara = tabela_.size() - 1;
    for (size_t s = h & mascara;; s = (s + 1) & mascara) {
        if (tabela_[s] == 0) return s;
        const Chave& c = chaves_[tabela_[s] - 1];
        if (c.hash == h && c.tipo == tipo && c.fim == Fim && MesmoNomeSemCaixa(texto_.substr(c.nome, c.tamanho), Nome))
            return s;
    }
}

size_t TIndiceTags::Numero(uint64_t h, std::string_view Nome, Tipo tipo, char Fim, uint32_t PosicaoDoNome) {
    size_t s = Vaga(h, Nome, tipo, Fim);
    if (tabela_[s] != 0) return tabela_[s] - 1;
    // Checked only for a new key: 64 slots take 32 keys, and the 33rd (66 > 64) doubles the table.
    // The slot found before is then void, as the mask has changed.
    if (2 * (chaves_.size() + 1) > tabela_.size()) {
        Crescer();
        s = Vaga(h, Nome, tipo, Fim);
    }
    chaves_.push_back({h, PosicaoDoNome, static_cast<uint16_t>(Nome.size()), tipo, Fim, 0, 0});
    tabela_[s] = static_cast<uint32_t>(chaves_.size());
    return chaves_.size() - 1;
}

// Stored hashes suffice to place the keys again: they are known to be distinct, so no name is
// compared. The size must double to stay a power of two, which the mask relies on.
void TIndiceTags::Crescer() {
    tabela_.assign(tabela_.size() * 2, 0);
    const size_t mascara = tabela_.size() - 1;
    for (size_t n = 0; n < chaves_.size(); ++n) {
        size_t s = chaves_[n].hash & mascara;
        while (tabela_[s] != 0) s = (s + 1) & mascara;
        tabela_[s] = static_cast<uint32_t>(n + 1);
    }
}

// A name that is not indexable matches no key, so Buscar gives npos for it even if the text holds
// it; Indexavel tells the two cases apart.
TIndiceTags::TNome::TNome(std::string_view Nome)
    : texto_(Nome), hash_(HashDoNome(Nome)), indexavel_(NomeIndexavel(Nome)) {}

size_t TIndiceTags::Buscar(Tipo tipo, const TNome& Procurado, char Fim, size_t De, size_t Ate,
                           bool IgnorarCaixa) const {
    // Before the first Construir there is no table, and Vaga would have no slot to probe.
    if (tabela_.empty()) return npos;
    const std::string_view Nome = Procurado.texto_;
    const uint32_t numero = tabela_[Vaga(HashCompleto(Procurado.hash_, tipo, Fim), Nome, tipo, Fim)];
    if (numero == 0) return npos;
    const Chave& c = chaves_[numero - 1];
    const uint32_t* ultima = posicoes_.data() + c.inicio + c.quantidade;
    const uint32_t* i = std::lower_bound(posicoes_.data() + c.inicio, ultima, De);
    const size_t inicioDoNome = tipo == Tipo::Fechamento ? 2 : 1;
    for (; i != ultima; ++i) {
        // The 1 is the end character: "</a>" at 6 needs Ate to be at least 10. All tags of a key
        // have the same length and positions ascend, so once one passes Ate no later one can fit.
        if (*i + inicioDoNome + Nome.size() + 1 > Ate) return npos;
        // The key's list mixes every casing of the name, so an exact search checks the bytes and
        // goes on past other casings.
        if (IgnorarCaixa || texto_.compare(*i + inicioDoNome, Nome.size(), Nome) == 0) return *i;
    }
    return npos;
}
