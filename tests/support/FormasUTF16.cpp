/*
 * Builds nine samples of one XML text: four per byte order, differing in byte-order mark and
 * declaration, and one left in UTF-8. Codificado converts with iconv; FormasUTF16 adds the
 * declaration before the conversion and the mark after it.
 */
#include "FormasUTF16.h"

#include <iconv.h>

#include <stdexcept>

namespace {

// The text in the encoding (iconv's name), with no byte-order mark.
std::string Codificado(const std::string& Utf8, const char* Codificacao) {
    const iconv_t conversor = iconv_open(Codificacao, "UTF-8");
    if (conversor == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(Codificacao);
    // Four times the input is ample, as a UTF-8 byte yields at most two bytes of UTF-16.
    std::string entrada = Utf8, saida(Utf8.size() * 4, '\0');
    char *de = entrada.data(), *para = saida.data();
    size_t restante = entrada.size(), livre = saida.size();
    const size_t convertidos = iconv(conversor, &de, &restante, &para, &livre);
    iconv_close(conversor);
    if (convertidos == static_cast<size_t>(-1)) throw std::runtime_error(Codificacao);
    // iconv lowers livre as it writes: "abcd" gets 16 bytes, uses 8 and leaves 8, so the string
    // shrinks to 8.
    saida.resize(saida.size() - livre);
    return saida;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> FormasUTF16(const std::string& Texto) {
    const std::string declaracao = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>";
    struct Ordem {
        const char* nome;
        const char* codificacao;
        const char* marca;
    };
    std::vector<std::pair<std::string, std::string>> formas;
    // Encoding names with an explicit byte order make iconv write no mark, so marca is put in
    // front by hand.
    for (const Ordem& o :
         {Ordem{"little-endian", "UTF-16LE", "\xFF\xFE"}, Ordem{"big-endian", "UTF-16BE", "\xFE\xFF"}}) {
        const std::string nome = o.nome;
        formas.push_back({nome + ", mark and declaration", o.marca + Codificado(declaracao + Texto, o.codificacao)});
        formas.push_back({nome + ", mark alone", o.marca + Codificado(Texto, o.codificacao)});
        formas.push_back({nome + ", declaration alone", Codificado(declaracao + Texto, o.codificacao)});
        formas.push_back({nome + ", neither", Codificado(Texto, o.codificacao)});
    }
    formas.push_back({"turned into UTF-8, the declaration naming UTF-16", declaracao + Texto});
    return formas;
}
