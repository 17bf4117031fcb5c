#include "platform/http/HttpCurl.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

namespace {

using Relogio = std::chrono::steady_clock;

struct LiberarEasy {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct LiberarMulti {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct LiberarLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct LiberarUrl {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct LiberarTexto {
    void operator()(char* t) const { curl_free(t); }
};
struct LiberarX509 {
    void operator()(X509* x) const { X509_free(x); }
};
struct LiberarChave {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using EasyPtr = std::unique_ptr<CURL, LiberarEasy>;
using MultiPtr = std::unique_ptr<CURLM, LiberarMulti>;
using ListaPtr = std::unique_ptr<curl_slist, LiberarLista>;

// The library's global set-up, once per process and before any handle (curl_global_init is not to race).
bool IniciarBiblioteca() {
    static const bool iniciada = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return iniciada;
}

std::string ErrosOpenSsl() {
    std::string texto;
    char linha[256];
    while (unsigned long e = ERR_get_error()) {
        ERR_error_string_n(e, linha, sizeof linha);
        if (!texto.empty()) texto += "; ";
        texto += linha;
    }
    return texto;
}

std::string NomeDoCabecalho(const std::string& Linha) {
    std::string nome = Linha.substr(0, Linha.find(':'));
    std::transform(nome.begin(), nome.end(), nome.begin(), [](unsigned char c) { return std::tolower(c); });
    return nome;
}

// The library checks the host name itself after the chain passed; its refusal shows only in its text.
TFalhaHttp ClassificarVerificacao(long Resultado, const std::string& Texto) {
    switch (Resultado) {
        case X509_V_ERR_CERT_HAS_EXPIRED:
        case X509_V_ERR_CERT_NOT_YET_VALID:
            return TFalhaHttp::DataCertificadoInvalida;
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        case X509_V_ERR_CERT_UNTRUSTED:
            return TFalhaHttp::CadeiaNaoConfiavel;
        case X509_V_ERR_HOSTNAME_MISMATCH:
        case X509_V_ERR_IP_ADDRESS_MISMATCH:
            return TFalhaHttp::NomeCertificadoInvalido;
        default:
            return Texto.find("host name") != std::string::npos ? TFalhaHttp::NomeCertificadoInvalido
                                                                : TFalhaHttp::CertificadoServidorInvalido;
    }
}

TFalhaHttp Classificar(CURLcode Codigo, long Verificacao, const std::string& Texto) {
    switch (Codigo) {
        case CURLE_OPERATION_TIMEDOUT:
            return TFalhaHttp::TempoEsgotado;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return TFalhaHttp::NomeNaoResolvido;
        case CURLE_COULDNT_CONNECT:
            return TFalhaHttp::ConexaoFalhou;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return TFalhaHttp::ConexaoEncerrada;
        case CURLE_PEER_FAILED_VERIFICATION:
            return ClassificarVerificacao(Verificacao, Texto);
        case CURLE_SSL_CERTPROBLEM:
            return TFalhaHttp::CertificadoCliente;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_USE_SSL_FAILED:
            return TFalhaHttp::CanalSeguro;
        default:
            return TFalhaHttp::Outra;
    }
}

}  // namespace

struct THttpCurl::Credencial {
    std::unique_ptr<X509, LiberarX509> Certificado;
    std::unique_ptr<EVP_PKEY, LiberarChave> Chave;
};

// What the library's callbacks of one exchange share.
struct THttpCurl::Transferencia {
    THttpCurl& Requisicao;
    Relogio::time_point UltimaAtividade = Relogio::now();
    curl_off_t Enviados = 0, Recebidos = 0;
    bool RespostaGrandeDemais = false;
    std::string FalhaTls;  // why the TLS set-up of ours refused, when it did

    static size_t Corpo(char* Dados, size_t Tamanho, size_t Itens, void* Contexto) {
        auto& t = *static_cast<Transferencia*>(Contexto);
        const size_t n = Tamanho * Itens;
        t.UltimaAtividade = Relogio::now();
        if (t.Requisicao.Resposta.size() + n > t.Requisicao.TamanhoMaximoResposta) {
            t.RespostaGrandeDemais = true;
            return 0;  // the library ends the exchange with a write error
        }
        t.Requisicao.Resposta.append(Dados, n);
        return n;
    }

    static size_t Cabecalho(char* Dados, size_t Tamanho, size_t Itens, void* Contexto) {
        auto& t = *static_cast<Transferencia*>(Contexto);
        const size_t n = Tamanho * Itens;
        t.UltimaAtividade = Relogio::now();
        std::string linha(Dados, n);
        while (!linha.empty() && (linha.back() == '\n' || linha.back() == '\r')) linha.pop_back();
        // Each reply (an interim 100, every redirect) starts with its status line; only the last one stays.
        if (linha.rfind("HTTP/", 0) == 0) t.Requisicao.CabecalhosResposta.clear();
        if (!linha.empty()) t.Requisicao.CabecalhosResposta.push_back(linha);
        return n;
    }

    static int Progresso(void* Contexto, curl_off_t, curl_off_t Recebido, curl_off_t, curl_off_t Enviado) {
        auto& t = *static_cast<Transferencia*>(Contexto);
        if (Recebido != t.Recebidos || Enviado != t.Enviados) {
            t.Recebidos = Recebido;
            t.Enviados = Enviado;
            t.UltimaAtividade = Relogio::now();
        }
        return t.Requisicao.abortado_ ? 1 : 0;
    }

    // Runs when the library has set up its TLS context, with the system's authorities loaded: adds the extra
    // authorities and the client certificate, all from memory or the named files.
    static CURLcode ContextoTls(CURL*, void* ContextoSsl, void* Contexto) {
        auto& t = *static_cast<Transferencia*>(Contexto);
        auto* ctx = static_cast<SSL_CTX*>(ContextoSsl);
        ERR_clear_error();
        X509_STORE* autoridades = SSL_CTX_get_cert_store(ctx);
        for (const std::string& ca : t.Requisicao.ArquivosCA) {
            struct stat info {};
            const bool pasta = stat(ca.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
            const int ok =
                pasta ? X509_STORE_load_path(autoridades, ca.c_str()) : X509_STORE_load_file(autoridades, ca.c_str());
            if (ok != 1) {
                t.FalhaTls = "autoridades certificadoras não puderam ser lidas de " + ca + ": " + ErrosOpenSsl();
                return CURLE_SSL_CACERT_BADFILE;
            }
        }
        if (const Credencial* c = t.Requisicao.credencial_.get()) {
            if (SSL_CTX_use_certificate(ctx, c->Certificado.get()) != 1 ||
                SSL_CTX_use_PrivateKey(ctx, c->Chave.get()) != 1 || SSL_CTX_check_private_key(ctx) != 1) {
                t.FalhaTls = "certificado cliente não pôde ser usado: " + ErrosOpenSsl();
                return CURLE_SSL_CERTPROBLEM;
            }
        }
        return CURLE_OK;
    }
};

THttpCurl::THttpCurl() = default;
THttpCurl::~THttpCurl() = default;

void THttpCurl::DefinirCertificadoCliente(x509_st* Certificado, evp_pkey_st* Chave) {
    credencial_.reset();
    if (!Certificado || !Chave) return;
    if (X509_up_ref(Certificado) != 1) return;
    auto c = std::make_unique<Credencial>();
    c->Certificado.reset(Certificado);
    if (EVP_PKEY_up_ref(Chave) != 1) return;
    c->Chave.reset(Chave);
    credencial_ = std::move(c);
}

void THttpCurl::Abortar() {
    abortado_ = true;
    std::lock_guard<std::mutex> trava(multiLock_);
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void THttpCurl::Rearmar() { abortado_ = false; }

std::string THttpCurl::DescricaoCodigo(int Codigo) { return curl_easy_strerror(static_cast<CURLcode>(Codigo)); }

bool THttpCurl::Falhar(TFalhaHttp Tipo, int Codigo, const std::string& Texto) {
    Falha = Tipo;
    CodigoErro = Codigo;
    TextoErro = Texto;
    return false;
}

bool THttpCurl::Executar() {
    Status = 0;
    CabecalhosResposta.clear();
    Resposta.clear();
    Falha = TFalhaHttp::Nenhuma;
    CodigoErro = 0;
    TextoErro.clear();
    RequisicaoIniciada = false;

    if (abortado_) return Falhar(TFalhaHttp::Abortada, CURLE_ABORTED_BY_CALLBACK, "Conexão foi abortada");
    if (!IniciarBiblioteca()) return Falhar(TFalhaHttp::Outra, CURLE_FAILED_INIT, "curl_global_init falhou");
    EasyPtr easy(curl_easy_init());
    MultiPtr multi(curl_multi_init());
    if (!easy || !multi) return Falhar(TFalhaHttp::Outra, CURLE_OUT_OF_MEMORY, "curl_easy_init falhou");
    CURL* c = easy.get();

    Transferencia t{*this, Relogio::now(), 0, 0, false, {}};
    char erro[CURL_ERROR_SIZE] = {};
    CURLcode opcao = CURLE_OK;
    auto definir = [&](CURLoption o, auto v) {
        if (opcao == CURLE_OK) opcao = curl_easy_setopt(c, o, v);
    };

    const bool https = Url.size() >= 8 && std::equal(Url.begin(), Url.begin() + 8, "https://", [](char a, char b) {
                           return std::tolower(static_cast<unsigned char>(a)) == b;
                       });
    definir(CURLOPT_ERRORBUFFER, erro);
    definir(CURLOPT_URL, Url.c_str());
    definir(CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never takes an HTTPS request (body, certificate, credentials) onto plain HTTP.
    definir(CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    definir(CURLOPT_FOLLOWLOCATION, 1L);
    definir(CURLOPT_MAXREDIRS, static_cast<long>(MaximoRedirecionamentos));
    definir(CURLOPT_NOSIGNAL, 1L);
    definir(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));

    if (Metodo == "GET") {
        definir(CURLOPT_HTTPGET, 1L);
    } else {
        if (Metodo != "POST") definir(CURLOPT_CUSTOMREQUEST, Metodo.c_str());
        definir(CURLOPT_POST, 1L);
        definir(CURLOPT_POSTFIELDS, Corpo.data());
        definir(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Corpo.size()));
    }

    // The caller's lines, then the removal of the library's own Accept and Expect (a request goes out whole,
    // without waiting for a "100 Continue"), and the Host line without port when asked.
    std::vector<std::string> linhas = Cabecalhos;
    auto temCabecalho = [&](const std::string& nome) {
        return std::any_of(Cabecalhos.begin(), Cabecalhos.end(),
                           [&](const std::string& l) { return NomeDoCabecalho(l) == nome; });
    };
    if (!temCabecalho("accept")) linhas.push_back("Accept:");
    if (!temCabecalho("expect")) linhas.push_back("Expect:");
    if (HostSemPorta && !temCabecalho("host")) {
        std::unique_ptr<CURLU, LiberarUrl> url(curl_url());
        char* host = nullptr;
        if (url && curl_url_set(url.get(), CURLUPART_URL, Url.c_str(), 0) == CURLUE_OK &&
            curl_url_get(url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            std::unique_ptr<char, LiberarTexto> dono(host);
            linhas.push_back(std::string("Host: ") + host);
        }
    }
    ListaPtr lista;
    for (const std::string& l : linhas) {
        // The head stays the same after the first line; a failed append leaves the list as it was.
        curl_slist* cabeca = curl_slist_append(lista.get(), l.c_str());
        if (!cabeca) return Falhar(TFalhaHttp::Outra, CURLE_OUT_OF_MEMORY, "curl_slist_append falhou");
        if (cabeca != lista.get()) lista.reset(cabeca);
    }
    definir(CURLOPT_HTTPHEADER, lista.get());
    if (!UserAgent.empty()) definir(CURLOPT_USERAGENT, UserAgent.c_str());

    definir(CURLOPT_SSL_VERIFYPEER, 1L);
    definir(CURLOPT_SSL_VERIFYHOST, 2L);
    // The library's minimum and maximum versions are two enumerations meant to be or-ed together.
    auto versoes = [](long Minima, long Maxima) { return Minima | Maxima; };
    long versao = versoes(CURL_SSLVERSION_TLSv1_2, CURL_SSLVERSION_MAX_DEFAULT);
    if (VersoesTls == TVersoesTls::SoTls12) versao = versoes(CURL_SSLVERSION_TLSv1_2, CURL_SSLVERSION_MAX_TLSv1_2);
    if (VersoesTls == TVersoesTls::SoTls13) versao = versoes(CURL_SSLVERSION_TLSv1_3, CURL_SSLVERSION_MAX_TLSv1_3);
    definir(CURLOPT_SSLVERSION, versao);
    // Each exchange gets a store of its own, so the extra authorities never leak into a shared cache.
    definir(CURLOPT_CA_CACHE_TIMEOUT, 0L);
    definir(CURLOPT_SSL_CTX_FUNCTION, &Transferencia::ContextoTls);
    definir(CURLOPT_SSL_CTX_DATA, static_cast<void*>(&t));
    definir(CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
    definir(CURLOPT_PROXY_SSL_VERIFYHOST, 2L);

    if (!Proxy.empty()) {
        definir(CURLOPT_PROXY, Proxy.c_str());
        if (!ProxyUsuario.empty()) {
            definir(CURLOPT_PROXYUSERNAME, ProxyUsuario.c_str());
            definir(CURLOPT_PROXYPASSWORD, ProxySenha.c_str());
        }
    }
    if (TimeOutMs > 0) definir(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(TimeOutMs));

    definir(CURLOPT_WRITEFUNCTION, &Transferencia::Corpo);
    definir(CURLOPT_WRITEDATA, static_cast<void*>(&t));
    definir(CURLOPT_HEADERFUNCTION, &Transferencia::Cabecalho);
    definir(CURLOPT_HEADERDATA, static_cast<void*>(&t));
    definir(CURLOPT_XFERINFOFUNCTION, &Transferencia::Progresso);
    definir(CURLOPT_XFERINFODATA, static_cast<void*>(&t));
    definir(CURLOPT_NOPROGRESS, 0L);
    if (opcao != CURLE_OK) return Falhar(TFalhaHttp::Outra, opcao, DescricaoCodigo(opcao));

    if (CURLMcode m = curl_multi_add_handle(multi.get(), c); m != CURLM_OK)
        return Falhar(TFalhaHttp::Outra, CURLE_FAILED_INIT, curl_multi_strerror(m));
    {
        std::lock_guard<std::mutex> trava(multiLock_);
        multi_ = multi.get();
    }

    // The exchange runs here, so that Abortar (through the multi handle's wake-up) and the pause limit take
    // effect at once rather than at the library's next progress call. Until the connection (TLS included) is
    // up, the library's connect limit applies; from then on, the pause limit.
    TFalhaHttp local = TFalhaHttp::Nenhuma;
    std::string textoLocal;
    bool conectado = false;
    for (;;) {
        if (abortado_) {
            local = TFalhaHttp::Abortada;
            textoLocal = "Conexão foi abortada";
            break;
        }
        int ativos = 0;
        if (CURLMcode m = curl_multi_perform(multi.get(), &ativos); m != CURLM_OK) {
            local = TFalhaHttp::Outra;
            textoLocal = curl_multi_strerror(m);
            break;
        }
        if (ativos == 0) break;
        if (!conectado) {
            curl_off_t pronto = 0;
            conectado = curl_easy_getinfo(c, CURLINFO_PRETRANSFER_TIME_T, &pronto) == CURLE_OK && pronto > 0;
            if (conectado) t.UltimaAtividade = Relogio::now();
        }
        int espera = 1000;
        if (TimeOutMs > 0 && conectado) {
            const auto parado =
                std::chrono::duration_cast<std::chrono::milliseconds>(Relogio::now() - t.UltimaAtividade);
            const long long restante = TimeOutMs - parado.count();
            if (restante <= 0) {
                local = TFalhaHttp::TempoEsgotado;
                textoLocal = "nenhum dado trocado com o servidor em " + std::to_string(TimeOutMs) + " ms";
                break;
            }
            espera = static_cast<int>(std::min<long long>(espera, restante));
        }
        if (CURLMcode m = curl_multi_poll(multi.get(), nullptr, 0, espera, nullptr); m != CURLM_OK) {
            local = TFalhaHttp::Outra;
            textoLocal = curl_multi_strerror(m);
            break;
        }
    }

    CURLcode resultado = CURLE_OK;
    if (local == TFalhaHttp::Nenhuma) {
        int restantes = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi.get(), &restantes))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == c) resultado = msg->data.result;
    }
    long status = 0, verificacao = 0;
    curl_off_t preTransferencia = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(c, CURLINFO_SSL_VERIFYRESULT, &verificacao);
    curl_easy_getinfo(c, CURLINFO_PRETRANSFER_TIME_T, &preTransferencia);
    Status = static_cast<int>(status);
    RequisicaoIniciada = preTransferencia > 0;

    {
        std::lock_guard<std::mutex> trava(multiLock_);
        multi_ = nullptr;
    }
    curl_multi_remove_handle(multi.get(), c);

    if (local == TFalhaHttp::Abortada) return Falhar(local, CURLE_ABORTED_BY_CALLBACK, textoLocal);
    if (local == TFalhaHttp::TempoEsgotado) return Falhar(local, CURLE_OPERATION_TIMEDOUT, textoLocal);
    if (local != TFalhaHttp::Nenhuma) return Falhar(local, CURLE_FAILED_INIT, textoLocal);
    if (resultado == CURLE_OK) return true;
    if (t.RespostaGrandeDemais)
        return Falhar(TFalhaHttp::Outra, resultado,
                      "resposta maior que " + std::to_string(TamanhoMaximoResposta) + " bytes");
    if (resultado == CURLE_ABORTED_BY_CALLBACK) return Falhar(TFalhaHttp::Abortada, resultado, "Conexão foi abortada");
    std::string texto = !t.FalhaTls.empty() ? t.FalhaTls : erro[0] ? std::string(erro) : DescricaoCodigo(resultado);
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r' || texto.back() == ' ')) texto.pop_back();
    return Falhar(Classificar(resultado, verificacao, texto), resultado, texto);
}
