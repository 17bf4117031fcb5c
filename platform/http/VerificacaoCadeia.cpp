#include "platform/http/VerificacaoCadeia.h"

#include <openssl/err.h>
#include <openssl/x509_vfy.h>

#include "platform/http/PoliticaTls.h"
#include "platform/rtl/OpenSSL.h"

namespace {

using X509_STORE_CTXPtr = TPonteiroC<X509_STORE_CTX, X509_STORE_CTX_free>;

// One whole certificate, or nothing.
X509Ptr LerDer(const std::string& Der) {
    const auto* inicio = reinterpret_cast<const unsigned char*>(Der.data());
    const unsigned char* p = inicio;
    X509Ptr c(d2i_X509(nullptr, &p, static_cast<long>(Der.size())));
    if (c && p != inicio + Der.size()) return X509Ptr();
    return c;
}

// An IP address is matched with the certificate's IP entries, anything else with its DNS names.
bool DefinirHost(X509_VERIFY_PARAM* Parametros, const std::string& Host) {
    if (Host.empty()) return false;
    if (X509_VERIFY_PARAM_set1_ip_asc(Parametros, Host.c_str()) == 1) return true;
    return X509_VERIFY_PARAM_set1_host(Parametros, Host.c_str(), Host.size()) == 1;
}

bool Verificar(const std::vector<std::string>& CertificadosDer, const std::string& Host,
               const std::vector<std::string>& ArquivosCA) {
    if (CertificadosDer.empty()) return false;
    X509Ptr servidor = LerDer(CertificadosDer.front());
    PilhaX509Ptr intermediarios(sk_X509_new_null());
    if (!servidor || !intermediarios) return false;
    for (size_t i = 1; i < CertificadosDer.size(); ++i) {
        X509Ptr c = LerDer(CertificadosDer[i]);
        if (!c || !sk_X509_push(intermediarios.get(), c.get())) return false;
        c.release();
    }

    // The store of a client context, filled as the HTTPS client fills its own.
    SSL_CTXPtr contexto(SSL_CTX_new(TLS_client_method()));
    if (!contexto || SSL_CTX_set_default_verify_paths(contexto.get()) != 1) return false;
    std::string falho;
    if (!CarregarAutoridades(contexto.get(), ArquivosCA, falho)) return false;

    X509_STORE_CTXPtr verificacao(X509_STORE_CTX_new());
    if (!verificacao || X509_STORE_CTX_init(verificacao.get(), SSL_CTX_get_cert_store(contexto.get()), servidor.get(),
                                            intermediarios.get()) != 1)
        return false;
    X509_VERIFY_PARAM* parametros = X509_STORE_CTX_get0_param(verificacao.get());
    X509_VERIFY_PARAM_set_purpose(parametros, X509_PURPOSE_SSL_SERVER);
    return DefinirHost(parametros, Host) && X509_verify_cert(verificacao.get()) == 1;
}

}  // namespace

bool CadeiaConfiavel(const std::vector<std::string>& CertificadosDer, const std::string& Host,
                     const std::vector<std::string>& ArquivosCA) {
    const bool confiavel = Verificar(CertificadosDer, Host, ArquivosCA);
    // The answer is all the caller gets; reasons left in the queue would be blamed on someone else's call.
    ERR_clear_error();
    return confiavel;
}
