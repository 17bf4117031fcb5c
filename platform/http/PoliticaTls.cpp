/*
 * Turns the TLS policy of the transports into settings on a caller's OpenSSL context. The version
 * range comes from a table lookup, and the extra authorities join the context's own trust store;
 * both steps report failure by returning false and leave the decision to the caller.
 */
#include "platform/http/PoliticaTls.h"

#include <sys/stat.h>

#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

namespace {

struct TFaixaTls {
    TVersoesTls Versoes;
    int Minima;
    int Maxima;  // 0: the newest the library speaks
};
constexpr TFaixaTls Faixas[] = {
    {TVersoesTls::Tls12OuSuperior, TLS1_2_VERSION, 0},
    {TVersoesTls::SoTls12, TLS1_2_VERSION, TLS1_2_VERSION},
    {TVersoesTls::SoTls13, TLS1_3_VERSION, TLS1_3_VERSION},
};

// A path that stat cannot read counts as not a folder, so a missing one goes on to the file
// loader, whose failure CarregarAutoridades reports.
bool EhPasta(const std::string& Caminho) {
    struct stat info {};
    return stat(Caminho.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// A value without a row in Faixas gives false and leaves the context untouched.
bool AplicarVersoesTls(SSL_CTX* Contexto, TVersoesTls Versoes) {
    for (const TFaixaTls& faixa : Faixas)
        if (faixa.Versoes == Versoes)
            return SSL_CTX_set_min_proto_version(Contexto, faixa.Minima) == 1 &&
                   SSL_CTX_set_max_proto_version(Contexto, faixa.Maxima) == 1;
    return false;
}

bool CarregarAutoridades(SSL_CTX* Contexto, const std::vector<std::string>& ArquivosCA, std::string& Falho) {
    X509_STORE* autoridades = SSL_CTX_get_cert_store(Contexto);
    for (const std::string& ca : ArquivosCA) {
        const int ok =
            EhPasta(ca) ? X509_STORE_load_path(autoridades, ca.c_str()) : X509_STORE_load_file(autoridades, ca.c_str());
        // Stops at the first failure; authorities loaded before it stay in the store.
        if (ok != 1) {
            Falho = ca;
            return false;
        }
    }
    return true;
}
