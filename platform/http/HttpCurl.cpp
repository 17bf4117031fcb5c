#include "platform/http/HttpCurl.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include "platform/rtl/OpenSSL.h"
#include "platform/rtl/TextUtil.h"

namespace {

using Relogio = std::chrono::steady_clock;

using EasyPtr = TPonteiroC<CURL, curl_easy_cleanup>;
using MultiPtr = TPonteiroC<CURLM, curl_multi_cleanup>;
using ListaPtr = TPonteiroC<curl_slist, curl_slist_free_all>;
using UrlPtr = TPonteiroC<CURLU, curl_url_cleanup>;
using TextoCurlPtr = TPonteiroC<char, curl_free>;

constexpr const char* TextoAbortada = "Conexão foi abortada";

// Under a time-out, an exchange that moves fewer bytes than this a second over the time-out is stalled, and one
// still running after this many time-outs is cut whatever its pace.
constexpr long long TaxaMinimaBytesPorSegundo = 1;
constexpr long long FatorLimiteTotal = 10;

// The cancel installed on this thread, if any; its exchanges look at it this often while they wait.
thread_local TSinalCancelamento sinalDaThread;
constexpr int IntervaloCancelamentoMs = 50;

bool CanceladoNaThread() { return sinalDaThread && *sinalDaThread; }

// The library's global set-up, once per process and before any handle (curl_global_init is not to race).
bool IniciarBiblioteca() {
    static const bool iniciada = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return iniciada;
}

bool EhHttps(const std::string& Url) {
    return Url.size() >= 8 && std::equal(Url.begin(), Url.begin() + 8, "https://", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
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

// Sets options one after another on an easy handle; the first failure is kept and later options are skipped.
class TOpcoesCurl {
public:
    explicit TOpcoesCurl(CURL* Easy) : easy_(Easy) {}
    template <class V>
    void operator()(CURLoption Opcao, V Valor) {
        if (resultado_ == CURLE_OK) resultado_ = curl_easy_setopt(easy_, Opcao, Valor);
    }
    CURLcode Resultado() const { return resultado_; }

private:
    CURL* easy_;
    CURLcode resultado_ = CURLE_OK;
};

// Why an exchange stopped before the library reported its end: an abort, the deadline or a fault of the
// multi interface. Falha Nenhuma: the library ran the exchange to its end.
struct TParada {
    TFalhaHttp Falha = TFalhaHttp::Nenhuma;
    CURLcode Codigo = CURLE_OK;
    std::string Texto;
};

TParada FalhaDoMulti(CURLMcode Codigo) { return {TFalhaHttp::Outra, CURLE_FAILED_INIT, curl_multi_strerror(Codigo)}; }

}  // namespace

struct THttpCurl::Credencial {
    X509Ptr Certificado;
    EVP_PKEYPtr Chave;
};

// One exchange: its handles, and what the library's callbacks share. Lives on Executar's stack; the handles
// point into it, so it is never moved.
struct THttpCurl::Transferencia {
    explicit Transferencia(THttpCurl& Dona) : Requisicao(Dona) {}
    Transferencia(const Transferencia&) = delete;
    Transferencia& operator=(const Transferencia&) = delete;

    THttpCurl& Requisicao;
    ListaPtr Cabecalhos;  // declared before the handles that point to it, so that it outlives them
    EasyPtr Easy{curl_easy_init()};
    MultiPtr Multi{curl_multi_init()};
    char Erro[CURL_ERROR_SIZE] = {};
    bool RespostaGrandeDemais = false;
    std::string FalhaTls;  // why the TLS set-up of ours refused, when it did

    bool MontarCabecalhos();
    CURLcode Configurar();
    TParada Conduzir();
    bool Concluir(const TParada& Parada);
    long long BytesMovidos() const;

private:
    void OpcoesDaRequisicao(TOpcoesCurl& Definir);
    void OpcoesDeSeguranca(TOpcoesCurl& Definir);
    void OpcoesDeRede(TOpcoesCurl& Definir);
    void OpcoesDeRetorno(TOpcoesCurl& Definir);
    CURLcode ResultadoDaBiblioteca();
    std::string TextoDaFalha(CURLcode Resultado) const;

    static size_t Corpo(char* Dados, size_t Tamanho, size_t Itens, void* Contexto) {
        auto& t = *static_cast<Transferencia*>(Contexto);
        const size_t n = Tamanho * Itens;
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
        std::string linha(Dados, n);
        while (!linha.empty() && (linha.back() == '\n' || linha.back() == '\r')) linha.pop_back();
        // Each reply (an interim 100, every redirect) starts with its status line; only the last one stays.
        if (linha.rfind("HTTP/", 0) == 0) t.Requisicao.CabecalhosResposta.clear();
        if (!linha.empty()) t.Requisicao.CabecalhosResposta.push_back(linha);
        return n;
    }

    static int Progresso(void* Contexto, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto& t = *static_cast<Transferencia*>(Contexto);
        return t.Requisicao.abortado_ || CanceladoNaThread() ? 1 : 0;
    }

    // Runs when the library has set up its TLS context, with the system's authorities loaded: limits the versions
    // and adds the extra authorities and the client certificate, all from memory or the named files.
    static CURLcode ContextoTls(CURL*, void* ContextoSsl, void* Contexto) {
        auto& t = *static_cast<Transferencia*>(Contexto);
        auto* ctx = static_cast<SSL_CTX*>(ContextoSsl);
        ERR_clear_error();
        if (!AplicarVersoesTls(ctx, t.Requisicao.VersoesTls)) {
            t.FalhaTls = "versões de TLS não puderam ser definidas: " + ErrosOpenSSL();
            return CURLE_SSL_CONNECT_ERROR;
        }
        if (std::string falho; !CarregarAutoridades(ctx, t.Requisicao.ArquivosCA, falho)) {
            t.FalhaTls = "autoridades certificadoras não puderam ser lidas de " + falho + ": " + ErrosOpenSSL();
            return CURLE_SSL_CACERT_BADFILE;
        }
        if (const Credencial* c = t.Requisicao.credencial_.get()) {
            if (SSL_CTX_use_certificate(ctx, c->Certificado.get()) != 1 ||
                SSL_CTX_use_PrivateKey(ctx, c->Chave.get()) != 1 || SSL_CTX_check_private_key(ctx) != 1) {
                t.FalhaTls = "certificado cliente não pôde ser usado: " + ErrosOpenSSL();
                return CURLE_SSL_CERTPROBLEM;
            }
        }
        return CURLE_OK;
    }
};

// The caller's lines, then the removal of the library's own Accept and Expect (a request goes out whole, without
// waiting for a "100 Continue"), and the Host line without port when asked. False when memory ran out.
bool THttpCurl::Transferencia::MontarCabecalhos() {
    const std::vector<std::string>& dadas = Requisicao.Cabecalhos;
    auto temCabecalho = [&](const std::string& nome) {
        return std::any_of(dadas.begin(), dadas.end(),
                           [&](const std::string& l) { return NomeDoCabecalho(l) == nome; });
    };
    std::vector<std::string> linhas = dadas;
    if (!temCabecalho("accept")) linhas.push_back("Accept:");
    if (!temCabecalho("expect")) linhas.push_back("Expect:");
    if (Requisicao.HostSemPorta && !temCabecalho("host")) {
        UrlPtr url(curl_url());
        char* host = nullptr;
        if (url && curl_url_set(url.get(), CURLUPART_URL, Requisicao.Url.c_str(), 0) == CURLUE_OK &&
            curl_url_get(url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            TextoCurlPtr dono(host);
            linhas.push_back(std::string("Host: ") + host);
        }
    }
    for (const std::string& l : linhas) {
        // The head stays the same after the first line; a failed append leaves the list as it was.
        curl_slist* cabeca = curl_slist_append(Cabecalhos.get(), l.c_str());
        if (!cabeca) return false;
        if (cabeca != Cabecalhos.get()) Cabecalhos.reset(cabeca);
    }
    return true;
}

CURLcode THttpCurl::Transferencia::Configurar() {
    TOpcoesCurl definir(Easy.get());
    OpcoesDaRequisicao(definir);
    OpcoesDeSeguranca(definir);
    OpcoesDeRede(definir);
    OpcoesDeRetorno(definir);
    return definir.Resultado();
}

void THttpCurl::Transferencia::OpcoesDaRequisicao(TOpcoesCurl& Definir) {
    const THttpCurl& r = Requisicao;
    Definir(CURLOPT_ERRORBUFFER, Erro);
    Definir(CURLOPT_URL, r.Url.c_str());
    Definir(CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never takes an HTTPS request (body, certificate, credentials) onto plain HTTP.
    Definir(CURLOPT_REDIR_PROTOCOLS_STR, EhHttps(r.Url) ? "https" : "http,https");
    Definir(CURLOPT_FOLLOWLOCATION, 1L);
    Definir(CURLOPT_MAXREDIRS, static_cast<long>(r.MaximoRedirecionamentos));
    Definir(CURLOPT_NOSIGNAL, 1L);
    Definir(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    if (r.Metodo == "GET") {
        Definir(CURLOPT_HTTPGET, 1L);
    } else {
        if (r.Metodo != "POST") Definir(CURLOPT_CUSTOMREQUEST, r.Metodo.c_str());
        Definir(CURLOPT_POST, 1L);
        Definir(CURLOPT_POSTFIELDS, r.Corpo.data());
        Definir(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.Corpo.size()));
    }
    Definir(CURLOPT_HTTPHEADER, Cabecalhos.get());
    if (!r.UserAgent.empty()) Definir(CURLOPT_USERAGENT, r.UserAgent.c_str());
}

// The server and any HTTPS proxy are verified; the versions, the extra authorities and the client certificate
// go in through ContextoTls.
void THttpCurl::Transferencia::OpcoesDeSeguranca(TOpcoesCurl& Definir) {
    Definir(CURLOPT_SSL_VERIFYPEER, 1L);
    Definir(CURLOPT_SSL_VERIFYHOST, 2L);
    // Each exchange gets a store of its own, so the extra authorities never leak into a shared cache.
    Definir(CURLOPT_CA_CACHE_TIMEOUT, 0L);
    Definir(CURLOPT_SSL_CTX_FUNCTION, &Transferencia::ContextoTls);
    Definir(CURLOPT_SSL_CTX_DATA, static_cast<void*>(this));
    Definir(CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
    Definir(CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
}

void THttpCurl::Transferencia::OpcoesDeRede(TOpcoesCurl& Definir) {
    const THttpCurl& r = Requisicao;
    if (!r.Proxy.empty()) {
        Definir(CURLOPT_PROXY, r.Proxy.c_str());
        if (!r.ProxyUsuario.empty()) {
            Definir(CURLOPT_PROXYUSERNAME, r.ProxyUsuario.c_str());
            Definir(CURLOPT_PROXYPASSWORD, r.ProxySenha.c_str());
        }
    } else if (r.SemProxy) {
        // The library takes an empty proxy as "none", the environment's variables included.
        Definir(CURLOPT_PROXY, "");
    }
    if (r.TimeOutMs > 0) Definir(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.TimeOutMs));
}

void THttpCurl::Transferencia::OpcoesDeRetorno(TOpcoesCurl& Definir) {
    Definir(CURLOPT_WRITEFUNCTION, &Transferencia::Corpo);
    Definir(CURLOPT_WRITEDATA, static_cast<void*>(this));
    Definir(CURLOPT_HEADERFUNCTION, &Transferencia::Cabecalho);
    Definir(CURLOPT_HEADERDATA, static_cast<void*>(this));
    Definir(CURLOPT_XFERINFOFUNCTION, &Transferencia::Progresso);
    Definir(CURLOPT_XFERINFODATA, static_cast<void*>(this));
    Definir(CURLOPT_NOPROGRESS, 0L);
}

// The bytes sent and received so far: the request's and the reply's headers and bodies.
long long THttpCurl::Transferencia::BytesMovidos() const {
    curl_off_t enviados = 0, recebidos = 0;
    long cabecalhosEnviados = 0, cabecalhosRecebidos = 0;
    curl_easy_getinfo(Easy.get(), CURLINFO_SIZE_UPLOAD_T, &enviados);
    curl_easy_getinfo(Easy.get(), CURLINFO_SIZE_DOWNLOAD_T, &recebidos);
    curl_easy_getinfo(Easy.get(), CURLINFO_REQUEST_SIZE, &cabecalhosEnviados);
    curl_easy_getinfo(Easy.get(), CURLINFO_HEADER_SIZE, &cabecalhosRecebidos);
    return static_cast<long long>(enviados) + static_cast<long long>(recebidos) + cabecalhosEnviados +
           cabecalhosRecebidos;
}

// The exchange runs here, so that Abortar (through the multi handle's wake-up) and the limits take effect at once
// rather than at the library's next progress call. Under a time-out an exchange ends when it stalls (fewer than
// TaxaMinimaBytesPorSegundo a second moved over TimeOutMs) and, however steadily it flows, FatorLimiteTotal
// time-outs after its start: a long reply on a slow link completes, a server that drips bytes is still cut. The
// multi handle is reachable by Abortar meanwhile.
TParada THttpCurl::Transferencia::Conduzir() {
    THttpCurl& r = Requisicao;
    struct Registro {
        THttpCurl& Dona;
        Registro(THttpCurl& D, CURLM* Multi) : Dona(D) {
            std::lock_guard<std::mutex> trava(Dona.multiLock_);
            Dona.multi_ = Multi;
        }
        ~Registro() {
            std::lock_guard<std::mutex> trava(Dona.multiLock_);
            Dona.multi_ = nullptr;
        }
    } registro(r, Multi.get());

    const std::chrono::milliseconds prazo(r.TimeOutMs);
    const Relogio::time_point limite = Relogio::now() + std::chrono::milliseconds(r.TimeOutMs * FatorLimiteTotal);
    const long long minimoNoPrazo = std::max(1LL, TaxaMinimaBytesPorSegundo * r.TimeOutMs / 1000);
    // The last moment the exchange had moved minimoNoPrazo bytes since the one before, and its count then.
    auto marco = Relogio::now();
    long long movidosNoMarco = 0;
    for (;;) {
        if (r.abortado_ || CanceladoNaThread()) return {TFalhaHttp::Abortada, CURLE_ABORTED_BY_CALLBACK, TextoAbortada};
        int ativos = 0;
        if (const CURLMcode m = curl_multi_perform(Multi.get(), &ativos); m != CURLM_OK) return FalhaDoMulti(m);
        if (ativos == 0) return {};
        int espera = sinalDaThread ? IntervaloCancelamentoMs : 1000;
        if (r.TimeOutMs > 0) {
            const auto agora = Relogio::now();
            if (const long long movidos = BytesMovidos(); movidos - movidosNoMarco >= minimoNoPrazo) {
                marco = agora;
                movidosNoMarco = movidos;
            }
            if (agora >= limite)
                return {
                    TFalhaHttp::TempoEsgotado, CURLE_OPERATION_TIMEDOUT,
                    "a troca com o servidor não terminou em " + std::to_string(r.TimeOutMs * FatorLimiteTotal) + " ms"};
            if (agora - marco >= prazo)
                return {TFalhaHttp::TempoEsgotado, CURLE_OPERATION_TIMEDOUT,
                        "o servidor ficou " + std::to_string(r.TimeOutMs) + " ms sem enviar nem receber dados"};
            const auto proximo = std::min(limite, marco + prazo);
            espera = static_cast<int>(std::clamp<long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(proximo - agora).count() + 1, 1, espera));
        }
        if (const CURLMcode m = curl_multi_poll(Multi.get(), nullptr, 0, espera, nullptr); m != CURLM_OK)
            return FalhaDoMulti(m);
    }
}

CURLcode THttpCurl::Transferencia::ResultadoDaBiblioteca() {
    CURLcode resultado = CURLE_OK;
    int restantes = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi.get(), &restantes))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == Easy.get()) resultado = msg->data.result;
    return resultado;
}

// The cause in our TLS set-up's words, else the library's, without trailing line breaks.
std::string THttpCurl::Transferencia::TextoDaFalha(CURLcode Resultado) const {
    std::string texto = !FalhaTls.empty() ? FalhaTls : Erro[0] ? std::string(Erro) : DescricaoCodigo(Resultado);
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r' || texto.back() == ' ')) texto.pop_back();
    return texto;
}

// Records what the exchange left (status, whether the request had begun) and turns its end into the outcome.
bool THttpCurl::Transferencia::Concluir(const TParada& Parada) {
    THttpCurl& r = Requisicao;
    const CURLcode resultado = Parada.Falha == TFalhaHttp::Nenhuma ? ResultadoDaBiblioteca() : CURLE_OK;
    long status = 0, verificacao = 0;
    curl_off_t preTransferencia = 0;
    curl_easy_getinfo(Easy.get(), CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(Easy.get(), CURLINFO_SSL_VERIFYRESULT, &verificacao);
    curl_easy_getinfo(Easy.get(), CURLINFO_PRETRANSFER_TIME_T, &preTransferencia);
    r.Status = static_cast<int>(status);
    r.RequisicaoIniciada = preTransferencia > 0;
    curl_multi_remove_handle(Multi.get(), Easy.get());

    if (Parada.Falha != TFalhaHttp::Nenhuma) return r.Falhar(Parada.Falha, Parada.Codigo, Parada.Texto);
    if (resultado == CURLE_OK) return true;
    if (RespostaGrandeDemais)
        return r.Falhar(TFalhaHttp::Outra, resultado,
                        "resposta maior que " + std::to_string(r.TamanhoMaximoResposta) + " bytes");
    if (resultado == CURLE_ABORTED_BY_CALLBACK) return r.Falhar(TFalhaHttp::Abortada, resultado, TextoAbortada);
    // The library's own limit is only the connection's; the others are Conduzir's.
    if (resultado == CURLE_OPERATION_TIMEDOUT)
        return r.Falhar(TFalhaHttp::TempoEsgotado, resultado,
                        "a conexão com o servidor não se completou em " + std::to_string(r.TimeOutMs) + " ms");
    const std::string texto = TextoDaFalha(resultado);
    return r.Falhar(Classificar(resultado, verificacao, texto), resultado, texto);
}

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

std::string THttpCurl::ProxyHostAndPort(const std::string& Host, const std::string& Porta) {
    const std::string host = Trim(Host);
    if (host.empty()) return "";
    int numero = 0;
    try {
        numero = std::stoi(Trim(Porta));
    } catch (const std::exception&) {
        numero = 0;
    }
    return numero > 0 ? host + ":" + std::to_string(numero) : host;
}

void THttpCurl::LimparResposta() {
    Status = 0;
    CabecalhosResposta.clear();
    Resposta.clear();
    Falha = TFalhaHttp::Nenhuma;
    CodigoErro = 0;
    TextoErro.clear();
    RequisicaoIniciada = false;
}

bool THttpCurl::Falhar(TFalhaHttp Tipo, int Codigo, const std::string& Texto) {
    Falha = Tipo;
    CodigoErro = Codigo;
    TextoErro = Texto;
    return false;
}

bool THttpCurl::Executar() {
    LimparResposta();
    if (abortado_ || CanceladoNaThread()) return Falhar(TFalhaHttp::Abortada, CURLE_ABORTED_BY_CALLBACK, TextoAbortada);
    // A line break (or NUL) inside a given line would end it there and start another header of the caller's text.
    std::vector<std::string> linhas = Cabecalhos;
    linhas.push_back("User-Agent: " + UserAgent);
    for (const std::string& l : linhas)
        if (l.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            return Falhar(TFalhaHttp::Outra, CURLE_BAD_FUNCTION_ARGUMENT,
                          "cabeçalho com quebra de linha recusado: " + NomeDoCabecalho(l));
    if (!IniciarBiblioteca()) return Falhar(TFalhaHttp::Outra, CURLE_FAILED_INIT, "curl_global_init falhou");
    Transferencia t(*this);
    if (!t.Easy || !t.Multi) return Falhar(TFalhaHttp::Outra, CURLE_OUT_OF_MEMORY, "curl_easy_init falhou");
    if (!t.MontarCabecalhos()) return Falhar(TFalhaHttp::Outra, CURLE_OUT_OF_MEMORY, "curl_slist_append falhou");
    if (const CURLcode opcao = t.Configurar(); opcao != CURLE_OK)
        return Falhar(TFalhaHttp::Outra, opcao, DescricaoCodigo(opcao));
    if (const CURLMcode m = curl_multi_add_handle(t.Multi.get(), t.Easy.get()); m != CURLM_OK)
        return Falhar(TFalhaHttp::Outra, CURLE_FAILED_INIT, curl_multi_strerror(m));
    return t.Concluir(t.Conduzir());
}

TCancelamentoNaThread::TCancelamentoNaThread(TSinalCancelamento Sinal)
    : anterior_(std::exchange(sinalDaThread, std::move(Sinal))) {}

TCancelamentoNaThread::~TCancelamentoNaThread() { sinalDaThread = std::move(anterior_); }
