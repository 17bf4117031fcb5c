#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Where the tags of a text start: every "<name" and "</name", by name, by kind and by the character that ends
// the name ('>', ':', '/', '<' or a blank). Built in one pass over the text, it answers "the first such tag at or
// after a position" by a hash look-up and a binary search, instead of a search through the text. The text reader
// builds one per document, so that cutting a group or reading a field no longer scans the document.
//
// The text is not copied: it must outlive the index and stay unchanged until the next Construir.
class TIndiceTags {
public:
    enum class Tipo : uint8_t { Abertura, Fechamento };
    static constexpr size_t npos = std::string_view::npos;

    void Construir(std::string_view Texto);
    std::string_view Texto() const { return texto_; }

    // Whether Nome can be looked up (it holds none of the characters that end a name).
    static bool NomeIndexavel(std::string_view Nome);

    // The first position p >= De of "<" + Nome + Fim (Abertura) or "</" + Nome + Fim (Fechamento) whose last
    // character lies before Ate; npos when there is none. Fim is one of the characters that end a name. With
    // IgnorarCaixa the name matches in any ASCII case; otherwise byte for byte.
    size_t Buscar(Tipo tipo, std::string_view Nome, char Fim, size_t De, size_t Ate, bool IgnorarCaixa) const;

private:
    struct Marca {
        uint64_t hash;
        uint32_t posicao;  // of the "<"; the name follows "<" or "</"
        uint16_t tamanho;
        Tipo tipo;
        char fim;
        std::string_view Nome(std::string_view Texto) const {
            return Texto.substr(posicao + (tipo == Tipo::Fechamento ? 2 : 1), tamanho);
        }
    };
    // A name, kind and end character, with where its first tag's name lies in the text to compare names (the
    // marks themselves are not touched by look-ups: a large text's marks are far bigger than the cache).
    struct Chave {
        uint64_t hash = 0;
        uint32_t nome = 0;
        uint16_t tamanho = 0;
        Tipo tipo = Tipo::Abertura;
        char fim = 0;
        bool usada = false;
        uint32_t inicio = 0;  // its positions in posicoes_, in text order
        uint32_t quantidade = 0;
    };

    const Chave* Achar(Tipo tipo, std::string_view Nome, char Fim) const;
    // The slot of the key of the mark; with Criar, made (the table growing as needed) when there is none.
    size_t Localizar(uint32_t Marca, bool Criar);
    void Crescer();

    std::string_view texto_;
    std::vector<Marca> marcas_;
    std::vector<Chave> chaves_;  // open addressing, a power of two long, at most half full
    size_t usadas_ = 0;
    std::vector<uint32_t> chaveDaMarca_;
    std::vector<uint32_t> posicoes_;  // text positions, by key, in text order
};
