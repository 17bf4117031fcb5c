#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Where the tags of a text start: every "<name" and "</name", by name, by kind
// and by the character that ends the name ('>', ':', '/', '<' or a blank).
// Built in two passes over the text, it answers "the first such tag at or after
// a position" by a hash look-up and a binary search, instead of a search
// through the text. The text reader builds one per document, so that cutting a
// group or reading a field no longer scans the document. It keeps four bytes
// per tag and a few per distinct name (a tag is at least three characters, so
// at most 1.4 times the text), and building it takes as much again for a
// moment, each tag's name being looked up once.
//
// The text is not copied: it must outlive the index and stay unchanged until
// the next Construir.
class TIndiceTags {
public:
    enum class Tipo : uint8_t { Abertura, Fechamento };
    static constexpr size_t npos = std::string_view::npos;

    void Construir(std::string_view Texto);
    std::string_view Texto() const { return texto_; }

    // Whether Nome can be looked up (it holds none of the characters that end a
    // name).
    static bool NomeIndexavel(std::string_view Nome);

    // A name to look up, with what its look-ups of every kind and end character
    // share, worked out once: a reader looks one name up several times in a row.
    // The text is not copied.
    class TNome {
    public:
        explicit TNome(std::string_view Nome);
        std::string_view Texto() const { return texto_; }
        bool Indexavel() const { return indexavel_; }

    private:
        friend class TIndiceTags;
        std::string_view texto_;
        uint64_t hash_ = 0;
        bool indexavel_ = false;
    };

    // The first position p >= De of "<" + Nome + Fim (Abertura) or "</" + Nome +
    // Fim (Fechamento) whose last character lies before Ate; npos when there is
    // none. Fim is one of the characters that end a name. With IgnorarCaixa the
    // name matches in any ASCII case; otherwise byte for byte.
    size_t Buscar(Tipo tipo, const TNome& Nome, char Fim, size_t De, size_t Ate, bool IgnorarCaixa) const;

private:
    // A name, kind and end character, with where its first tag's name lies in the
    // text to compare names.
    struct Chave {
        uint64_t hash = 0;
        uint32_t nome = 0;
        uint16_t tamanho = 0;
        Tipo tipo = Tipo::Abertura;
        char fim = 0;
        uint32_t inicio = 0;  // its positions in posicoes_, in text order
        uint32_t quantidade = 0;
    };

    // The slot of the table that holds the key of a name, kind and end character,
    // or the free slot where it would go.
    size_t Vaga(uint64_t Hash, std::string_view Nome, Tipo tipo, char Fim) const;
    // The number of that key (its place in chaves_), made when there is none (the
    // table growing as needed).
    size_t Numero(uint64_t Hash, std::string_view Nome, Tipo tipo, char Fim, uint32_t PosicaoDoNome);
    void Crescer();

    std::string_view texto_;
    std::vector<Chave> chaves_;       // in the order their first tag comes
    std::vector<uint32_t> tabela_;    // open addressing: a key's number + 1, 0 when
                                      // free; a power of two long, at most half full
    std::vector<uint32_t> posicoes_;  // text positions, by key, in text order
};
