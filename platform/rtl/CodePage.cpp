/*
 * Converts text between UTF-8 and Windows-1252 through iconv, checks UTF-8 and turns UTF-16 bytes
 * into UTF-8. The two iconv directions return pure ASCII unchanged, as its bytes are the same in
 * both encodings, and otherwise use a converter kept per thread. The UTF-16 conversion and the
 * validity check are done by hand, without iconv. Conversions do not stop at bad input: they put
 * "?" in its place and go on, so a caller that must detect damage in UTF-8 has to ask Utf8Valido
 * first.
 */
#include "platform/rtl/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace {

// An iconv descriptor per direction and thread; iconv keeps shift state, so descriptors are not shared.
class Conversor {
public:
    // iconv_open takes the target encoding first and the source second. When it fails the
    // constructor throws, so the destructor never sees an invalid descriptor.
    Conversor(const char* para, const char* de) : cd_(iconv_open(para, de)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv_open: ") + de + " -> " + para);
    }
    ~Conversor() { iconv_close(cd_); }
    Conversor(const Conversor&) = delete;
    Conversor& operator=(const Conversor&) = delete;

    // Converts the whole text; an input sequence that cannot be converted becomes "?" (its bytes skipped by the
    // length its first byte announces in UTF-8, or one byte).
    std::string Converter(const std::string& entrada, bool entradaUtf8) {
        // Returns the descriptor to its initial state, since it is reused and an earlier text may
        // have ended midway.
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
            // A full buffer is no error: its content has been saved, and in and inLeft already
            // point at the rest. In the other cases in stands at the sequence that failed, which
            // the code below skips.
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
        // The length is cut to the bytes left. For E2 followed by "A" the first byte announces
        // three, but "A" is no continuation byte, so only E2 is skipped. A stray continuation byte
        // counts as one.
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

bool Utf8Valido(const std::string& Texto) {
    const auto* p = reinterpret_cast<const unsigned char*>(Texto.data());
    const size_t n = Texto.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        unsigned int cp;
        // C0 and C1 could only begin overlong forms, and bytes above F4 would pass U+10FFFF, so no
        // branch accepts them.
        if (c >= 0xC2 && c <= 0xDF)
            extra = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3, cp = c & 0x07;
        else
            return false;
        if (n - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 starts with 3 and gives 3 * 64 + 0x29 =
            // 0xE9, "é".
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Catches what the first byte alone cannot: overlong forms such as E0 80 80, surrogates
        // such as ED A0 80, and values past the last code point.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string Utf16ParaUtf8(const std::string& Bytes, bool BigEndian) {
    std::string r;
    r.reserve(Bytes.size());
    auto unidade = [&](size_t i) {
        unsigned a = static_cast<unsigned char>(Bytes[i]), b = static_cast<unsigned char>(Bytes[i + 1]);
        return BigEndian ? (a << 8) | b : (b << 8) | a;
    };
    auto acrescentar = [&r](unsigned cp) {
        if (cp < 0x80) {
            r += static_cast<char>(cp);
        } else if (cp < 0x800) {
            r += static_cast<char>(0xC0 | (cp >> 6));
            r += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            r += static_cast<char>(0xE0 | (cp >> 12));
            r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            r += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            r += static_cast<char>(0xF0 | (cp >> 18));
            r += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            r += static_cast<char>(0x80 | (cp & 0x3F));
        }
    };
    size_t i = 0;
    for (; i + 1 < Bytes.size(); i += 2) {
        unsigned u = unidade(i);
        // A pair needs four bytes from i. If the second unit is no low surrogate, only the first
        // becomes "?" and the second is examined in its own turn.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < Bytes.size()) {
            unsigned baixo = unidade(i + 2);
            if (baixo >= 0xDC00 && baixo <= 0xDFFF) {
                // D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of 2
                // below skips the second unit.
                acrescentar(0x10000 + ((u - 0xD800) << 10) + (baixo - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF)
            r += '?';
        else
            acrescentar(u);
    }
    // An odd byte count leaves half a unit at the end.
    if (i < Bytes.size()) r += '?';
    return r;
}
