/*
 * Packs bytes into a single gzip member and unpacks gzip, zlib or raw deflate data, using zlib.
 * Packing writes the header, the deflated data and the trailer in that order. Unpacking makes up
 * to two attempts through one helper, first with header detection and then as raw deflate. Each
 * z_stream is guarded by a unique_ptr whose deleter ends it, so zlib's memory is released on a
 * throw as well as on a return.
 */
#include "platform/rtl/Compactacao.h"

#include <zlib.h>

#include <memory>

#include "platform/rtl/Excecoes.h"

namespace {

// Shifting makes the byte order independent of the machine: 0x01020304 is written as 04 03 02 01.
// Bits above the 32nd, where uLong is wider, are not written.
void AcrescentarLE32(std::string& s, uLong v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

struct FimDeflate {
    void operator()(z_stream* z) const { deflateEnd(z); }
};
struct FimInflate {
    void operator()(z_stream* z) const { inflateEnd(z); }
};

// Inflates with the given window bits; false (and no output) when the data are not in that format.
bool Inflar(const std::string& dados, int janela, size_t limite, std::string& saida, std::string& erro) {
    z_stream z{};
    if (inflateInit2(&z, janela) != Z_OK) throw EROZuException("Falha ao iniciar a descompactação (zlib)");
    // Set only after a successful init. The stream itself lives on the stack; the deleter frees
    // just what zlib allocated for it.
    std::unique_ptr<z_stream, FimInflate> guarda(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
    z.avail_in = static_cast<uInt>(dados.size());
    // The second attempt reuses the caller's string, so what a failed first one produced must go.
    saida.clear();
    char buffer[16384];
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        int r = inflate(&z, Z_NO_FLUSH);
        size_t produzidos = sizeof buffer - z.avail_out;
        // Tested before appending, so saida never grows past the limit. The exception also leaves
        // DescompactarGZip, so no raw attempt follows.
        if (saida.size() + produzidos > limite)
            throw ELimiteDescompactacao("Dados descompactados excedem o limite de " + std::to_string(limite) +
                                        " bytes");
        saida.append(buffer, produzidos);
        if (r == Z_STREAM_END) return true;
        if (r == Z_OK) continue;
        // zlib could make no progress and the input is used up: the stream stops before its end
        // mark.
        if (r == Z_BUF_ERROR && z.avail_in == 0) {
            erro = "dados compactados incompletos";
            return false;
        }
        erro = z.msg ? z.msg : "dados compactados inválidos";
        return false;
    }
}

}  // namespace

std::string CompactarGZip(const std::string& Dados) {
    z_stream z{};
    // Raw deflate: the gzip frame is written here so that its bytes are fixed (zlib would put its own system byte).
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EROZuException("Falha ao iniciar a compactação (zlib)");
    std::unique_ptr<z_stream, FimDeflate> guarda(&z);

    // The explicit length is needed because the header holds zero bytes; without it the string
    // would end after three.
    std::string r("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\xFF", 10);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Dados.data()));
    z.avail_in = static_cast<uInt>(Dados.size());
    char buffer[16384];
    int ret;
    do {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        // All the input is available at once, so Z_FINISH is right from the first call; the loop
        // repeats only to drain output larger than the buffer.
        ret = deflate(&z, Z_FINISH);
        if (ret == Z_STREAM_ERROR) throw EROZuException("Falha na compactação (zlib)");
        r.append(buffer, sizeof buffer - z.avail_out);
    } while (ret != Z_STREAM_END);

    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(Dados.data()), static_cast<uInt>(Dados.size()));
    AcrescentarLE32(r, crc);
    AcrescentarLE32(r, static_cast<uLong>(Dados.size() & 0xFFFFFFFFu));
    return r;
}

std::string DescompactarGZip(const std::string& Dados, size_t LimiteBytes) {
    if (Dados.empty()) throw EROZuException("Dados compactados vazios");
    std::string saida, erro;
    // 32 + 15: gzip or zlib told apart by the header; anything else is tried as raw deflate.
    if (Inflar(Dados, 32 + MAX_WBITS, LimiteBytes, saida, erro)) return saida;
    // Kept apart so that the final message gives the reason of the first, header-detecting
    // attempt.
    std::string erroCru;
    if (Inflar(Dados, -MAX_WBITS, LimiteBytes, saida, erroCru)) return saida;
    throw EROZuException("Dados compactados inválidos: " + erro);
}
