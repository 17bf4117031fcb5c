/*
 * Builds distribution replies as text, with their documents compressed by zlib and encoded by
 * OpenSSL. Content goes through GZip, then Base64, and then into a docZip entry;
 * RespostaDistribuicao inserts it as given, so it has to be encoded beforehand.
 */
#include "DistDFeFixture.h"

#include <memory>
#include <stdexcept>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <openssl/evp.h>
#include <zlib.h>

#include "fiscal/xml/pcnConversao.h"

namespace {

// Frees what zlib allocated inside the stream. The z_stream itself lives on the stack of GZip and
// is not deleted.
struct FimDeflate {
    void operator()(z_stream* z) const { deflateEnd(z); }
};

}  // namespace

std::string GZip(const std::string& Dados) {
    z_stream z{};
    // Adding 16 to MAX_WBITS makes zlib write a gzip header and trailer instead of its own.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, MAX_WBITS + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::unique_ptr<z_stream, FimDeflate> guarda(&z);
    // deflateBound covers the worst case, so one deflate call with Z_FINISH can end the stream.
    std::string saida(deflateBound(&z, Dados.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Dados.data()));
    z.avail_in = static_cast<uInt>(Dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = static_cast<uInt>(saida.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
    saida.resize(z.total_out);
    return saida;
}

std::string Base64(const std::string& Dados) {
    // Four characters for every three bytes begun, plus the NUL that EVP_EncodeBlock writes: 5
    // bytes need 8 + 1. The resize below drops the NUL.
    std::string saida(4 * ((Dados.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(saida.data()),
                            reinterpret_cast<const unsigned char*>(Dados.data()), static_cast<int>(Dados.size()));
    if (n < 0) throw std::runtime_error("EVP_EncodeBlock");
    saida.resize(static_cast<size_t>(n));
    return saida;
}

std::string RespostaDistribuicao(const std::string& ultNSU, const std::string& maxNSU,
                                 const std::vector<TDocZipTeste>& Docs) {
    std::string r =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"1.00\">"
        "<tpAmb>2</tpAmb><verAplic>1.1.9</verAplic><cStat>" +
        std::string(Docs.empty() ? "137" : "138") + "</cStat><xMotivo>" +
        std::string(Docs.empty() ? "Nenhum documento localizado" : "Documento(s) localizado(s)") +
        "</xMotivo><dhResp>2024-05-06T10:20:30-03:00</dhResp><ultNSU>" + ultNSU + "</ultNSU><maxNSU>" + maxNSU +
        "</maxNSU>";
    if (!Docs.empty()) {
        r += "<loteDistDFeInt>";
        for (const auto& d : Docs)
            r += "<docZip NSU=\"" + d.NSU + "\" schema=\"" + d.schema + "\">" + d.Conteudo + "</docZip>";
        r += "</loteDistDFeInt>";
    }
    return r + "</retDistDFeInt>";
}
