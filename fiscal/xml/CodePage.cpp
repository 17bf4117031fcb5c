#include "fiscal/xml/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace {

// An iconv descriptor per direction and thread; iconv keeps shift state, so descriptors are not shared.
class Conversor {
public:
    Conversor(const char* para, const char* de) : cd_(iconv_open(para, de)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("iconv_open: ") + de + " -> " + para);
    }
    ~Conversor() { iconv_close(cd_); }
    Conversor(const Conversor&) = delete;
    Conversor& operator=(const Conversor&) = delete;

    // Converts the whole text; an input sequence that cannot be converted becomes "?" (its bytes skipped by the
    // length its first byte announces in UTF-8, or one byte).
    std::string Converter(const std::string& entrada, bool entradaUtf8) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string saida;
        saida.reserve(entrada.size() * 2);
        char buffer[4096];
        char* in = const_cast<char*>(entrada.data());
        size_t inLeft = entrada.size();
        while (inLeft > 0) {
            char* out = buffer;
            size_t outLeft = sizeof(buffer);
            size_t r = iconv(cd_, &in, &inLeft, &out, &outLeft);
            saida.append(buffer, out - buffer);
            if (r != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            saida += '?';
            size_t pular = entradaUtf8 ? TamanhoSequenciaUtf8(static_cast<unsigned char>(*in), in, inLeft) : 1;
            in += pular;
            inLeft -= pular;
        }
        return saida;
    }

private:
    static size_t TamanhoSequenciaUtf8(unsigned char primeiro, const char* p, size_t resta) {
        size_t n = primeiro >= 0xF0 ? 4 : primeiro >= 0xE0 ? 3 : primeiro >= 0xC0 ? 2 : 1;
        if (n > resta) n = resta;
        // Stop at the first byte that is not a continuation byte, so a broken sequence eats no good character.
        for (size_t i = 1; i < n; ++i)
            if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) return i;
        return n;
    }
    iconv_t cd_;
};

bool SomenteAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

std::string Utf8ParaAnsi(const std::string& Texto) {
    if (SomenteAscii(Texto)) return Texto;
    thread_local Conversor conversor("WINDOWS-1252", "UTF-8");
    return conversor.Converter(Texto, true);
}

std::string AnsiParaUtf8(const std::string& Texto) {
    if (SomenteAscii(Texto)) return Texto;
    thread_local Conversor conversor("UTF-8", "WINDOWS-1252");
    return conversor.Converter(Texto, false);
}
