/*
 * Loads the OpenSSL back-end's certificate and key by serial number, first from a folder of PFX
 * files and, when no file matches, from a PKCS#11 token. A file goes through the base class's PFX
 * loading; a token gives its certificate first, and its key only after the PIN step in
 * AposCarregarCertificado. Listing and choosing a certificate draw on the same two sources. The
 * chooser, the PIN records and the refusal listeners are shared by the whole process, each behind
 * a mutex that callers must hold.
 */
#include "fiscal/dfe/ROZuDFeOpenSSLStore.h"

#include <climits>
#include <mutex>
#include <set>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>

#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/ROZuException.h"
#include "platform/certstore/PastaCertificados.h"
#include "platform/certstore/TokenPKCS11.h"
#include "platform/rtl/OpenSSL.h"

namespace {

std::mutex& TravaSeletor() {
    static std::mutex trava;
    return trava;
}

// Empty until DefinirSeletorCertificado sets it; the reference may be used only while
// TravaSeletor() is held.
TSeletorCertificado& SeletorAtual() {
    static TSeletorCertificado seletor;
    return seletor;
}

// The serial numbers of the cards that took a PIN from this process and still hold a certificate loaded.
std::mutex& TravaPINs() {
    static std::mutex trava;
    return trava;
}

std::set<std::string>& PINsDados() {
    static std::set<std::string> series;
    return series;
}

// The PINs a card refused, as digests with the card's serial number: a window that applies its settings again
// hands the same wrong PIN back to the facade, and the card must not see it again.
std::set<std::string>& PINsRecusados() {
    static std::set<std::string> resumos;
    return resumos;
}

std::string ResumoPIN(const std::string& Serie, const std::string& PIN) {
    // The zero byte keeps the two parts apart: without it, serial "12" with PIN "34" and serial
    // "123" with PIN "4" would give the same digest.
    const std::string dados = Serie + '\0' + PIN;
    unsigned char resumo[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (EVP_Digest(dados.data(), dados.size(), resumo, &tamanho, EVP_sha256(), nullptr) != 1)
        throw VIVOvOVaRuruvizir("Falha ao calcular o resumo do PIN");
    return std::string(reinterpret_cast<const char*>(resumo), tamanho);
}

std::mutex& TravaAvisos() {
    static std::mutex trava;
    return trava;
}

// Holds addresses without owning them: a listener enters in its constructor and leaves in its
// destructor.
std::set<const TAvisoPINRecusado*>& Avisos() {
    static std::set<const TAvisoPINRecusado*> avisos;
    return avisos;
}

const char* const ErroPINErrado = "O cartão não pode ser acessado porque o PIN errado foi apresentado.";
const char* const ErroPINBloqueado =
    "O cartão não pode ser acessado porque o número máximo de tentativas de entrada de PIN foi atingido";

// The module named by the settings must load; the machine's own may be missing without hiding the folder.
void ListarTokens(TListaCertificados& Lista) {
    std::vector<X509Ptr> certificados;
    try {
        certificados = CertificadosDosTokens();
    } catch (const EROZuException& e) {
        // A module that differs from the default was chosen on purpose, so its failure is raised;
        // with the default one the list just keeps the folder's certificates.
        if (ModuloPKCS11() != ModuloPKCS11Padrao()) throw VIVOvOVaRuruvizir(e.what());
        return;
    }
    for (const X509Ptr& c : certificados) {
        TDadosCertificado& dados = Lista.New();
        LerDadosCertificadoOpenSSL(*c, dados);
        // Set after the reading, which marks every certificate as tpcA1.
        dados.Tipo = tpcA3;
    }
}

}  // namespace

TAvisoPINRecusado::TAvisoPINRecusado(std::function<void(const std::string& PIN)> Aviso) : aviso_(std::move(Aviso)) {
    std::lock_guard<std::mutex> trava(TravaAvisos());
    Avisos().insert(this);
}

TAvisoPINRecusado::~TAvisoPINRecusado() {
    std::lock_guard<std::mutex> trava(TravaAvisos());
    Avisos().erase(this);
}

// Under the lock, so that a listener is never called after its end.
void AvisarPINRecusado(const std::string& PIN) {
    // This mutex is not recursive, so a listener must not create or destroy a TAvisoPINRecusado
    // during its call.
    std::lock_guard<std::mutex> trava(TravaAvisos());
    for (const TAvisoPINRecusado* aviso : Avisos()) aviso->aviso_(PIN);
}

void DefinirSeletorCertificado(TSeletorCertificado Seletor) {
    std::lock_guard<std::mutex> trava(TravaSeletor());
    SeletorAtual() = std::move(Seletor);
}

TDFeOpenSSLStore::TDFeOpenSSLStore(TDFeSSL& ADFeSSL) : TDFeOpenSSL(ADFeSSL) {}

// Unloads here because FToken would otherwise be destroyed before the base class releases the key
// that lives on it.
TDFeOpenSSLStore::~TDFeOpenSSLStore() { TDFeOpenSSLStore::DescarregarCertificado(); }

void TDFeOpenSSLStore::CarregarCertificadoDeNumeroSerie() {
    TPastaCertificados pasta(FpDFeSSL.PastaCertificados);
    const std::string arquivo = pasta.LocalizarPorNumeroSerie(FpDFeSSL.NumeroSerie());
    // A matching file wins over a token with the same serial number, and the token is then not
    // searched.
    if (!arquivo.empty()) return CarregarPFX(LerArquivoPFX(arquivo), pasta.Senha(arquivo));
    try {
        FToken = LocalizarCertificadoToken(FpDFeSSL.NumeroSerie());
    } catch (const EROZuException& e) {
        throw VIVOvOVaRuruvizir(e.what());
    }
    if (!FToken)
        throw VIVOvOVaRuruvizir("Certificado Série: \"" + FpDFeSSL.NumeroSerie() +
                                "\", não encontrado! Verifique se o token ou cartão do certificado está conectado.");
    X509* certificado = const_cast<X509*>(&FToken->Certificado());
    // FCert frees its certificate when reset while FToken keeps its own hold, so the shared object
    // needs one more reference.
    if (X509_up_ref(certificado) != 1) throw VIVOvOVaRuruvizir("Falha ao ler o certificado do token");
    FCert.reset(certificado);
    LerDadosCertificadoOpenSSL(*FCert, FpDadosCertificado);
    FpDadosCertificado.Tipo = tpcA3;
}

// Does nothing for a certificate from a file, whose key CarregarPFX has already set. For a token
// the login must come first; when no PIN was given the key can stay null, which CalcHash reports.
void TDFeOpenSSLStore::AposCarregarCertificado() {
    if (!FToken) return;
    EntrarNoToken();
    FPrivKey = FToken->ChavePrivada();
}

// The PIN goes to the card once per load: not when another component of the process gave it already, nor
// without one. A PIN the card refuses empties Senha (which also unloads) and is told to the listeners before the
// failure goes on.
void TDFeOpenSSLStore::EntrarNoToken() {
    const std::string serie = FpDadosCertificado.NumeroSerie;
    // Kept as a copy because Senha is emptied before the listeners receive the refused PIN.
    const std::string pin = FpDFeSSL.Senha();
    // Stays Errado when the digest is already among the refused ones, so the card is not asked
    // again.
    TResultadoPIN resultado = TResultadoPIN::Errado;
    {
        // Held through the login, so that two components cannot present a PIN at the same time.
        std::lock_guard<std::mutex> trava(TravaPINs());
        if (pin.empty() || PINsDados().count(serie)) return;
        const std::string resumo = ResumoPIN(serie, pin);
        if (!PINsRecusados().count(resumo))
            resultado = FToken->Conectado() ? TResultadoPIN::Aceito : FToken->Entrar(pin);
        if (resultado == TResultadoPIN::Aceito) {
            PINsDados().insert(serie);
            FDeuPIN = true;
            return;
        }
        // Only a wrong PIN is remembered; after Falhou or Bloqueado the same PIN can reach the
        // card again.
        if (resultado == TResultadoPIN::Errado) PINsRecusados().insert(resumo);
    }
    if (resultado == TResultadoPIN::Falhou)
        throw VIVOvOVaRuruvizir("Falha ao Definir PIN do Certificado no token \"" + FToken->NomeToken() + "\"");
    // Done with TravaPINs released, since the unload it causes may take that mutex in
    // DescarregarCertificado.
    FpDFeSSL.SetSenha("");
    AvisarPINRecusado(pin);
    throw VIVOvOVaRuruvizir(resultado == TResultadoPIN::Bloqueado ? ErroPINBloqueado : ErroPINErrado);
}

void TDFeOpenSSLStore::DescarregarCertificado() {
    FPFXData.clear();
    // Only the component that gave the PIN withdraws the card's serial number, and it reads that
    // number before the base class unloads.
    if (FDeuPIN) {
        std::lock_guard<std::mutex> trava(TravaPINs());
        PINsDados().erase(FpDadosCertificado.NumeroSerie);
        FDeuPIN = false;
    }
    TDFeOpenSSL::DescarregarCertificado();  // the key on the token goes before the token
    FToken.reset();
}

std::string TDFeOpenSSLStore::CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) {
    if (Assina && !FPrivKey) CarregarCertificadoSeNecessario();
    // Tells a token still waiting for its PIN apart from a certificate without a key, which the
    // base class reports.
    if (Assina && FToken && !FPrivKey)
        throw VIVOvOVaRuruvizirNoPrivateKey("O token ou cartão \"" + FToken->NomeToken() +
                                            "\" não liberou a chave do certificado: informe o PIN do cartão no "
                                            "campo Senha do certificado.");
    return TDFeOpenSSL::CalcHash(AStream, Digest, Assina);
}

// Returns the configured PFX bytes if there are some, then the cached export, and only then builds
// a new one. A token's key cannot be exported, so it raises. The cache lasts until the certificate
// is unloaded.
std::string TDFeOpenSSLStore::GetCertPFXData() {
    if (!FpDFeSSL.DadosPFX().empty()) return FpDFeSSL.DadosPFX();
    if (!FPFXData.empty()) return FPFXData;
    CarregarCertificadoSeNecessario();
    if (!FPrivKey || FToken) throw VIVOvOVaRuruvizirNoPrivateKey("Certificado não permite Exportar Chave Privada.");
    const std::string senha = FpDFeSSL.Senha();
    // Protected with the current Senha, which is therefore needed to open the result; the zeros
    // leave algorithms and iteration counts to the library's defaults.
    PKCS12Ptr p12(PKCS12_create(senha.c_str(), nullptr, FPrivKey.get(), FCert.get(), nullptr, 0, 0, 0, 0, 0));
    if (!p12) {
        ERR_clear_error();
        throw VIVOvOVaRuruvizir("Falha ao exportar o certificado em PFX");
    }
    unsigned char* bytes = nullptr;
    const int tamanho = i2d_PKCS12(p12.get(), &bytes);
    if (tamanho <= 0) {
        ERR_clear_error();
        throw VIVOvOVaRuruvizir("Falha ao exportar o certificado em PFX");
    }
    FPFXData.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(tamanho));
    OPENSSL_free(bytes);
    return FPFXData;
}

void TDFeOpenSSLStore::LerCertificadosStore() {
    FpListaCertificados.Clear();
    TPastaCertificados pasta(FpDFeSSL.PastaCertificados);
    for (const std::string& arquivo : pasta.ArquivosPFX()) {
        TPFX pfx;
        try {
            // Files that do not open are skipped before New() is called, so they leave no blank
            // entry.
            if (pasta.Abrir(arquivo, pfx) != TAberturaPFX::Aberto) continue;
        } catch (const EROZuException&) {
            continue;  // one unreadable file does not hide the rest of the store
        }
        LerDadosCertificadoOpenSSL(*pfx.Certificado, FpListaCertificados.New());
    }
    ListarTokens(FpListaCertificados);
}

std::string TDFeOpenSSLStore::SelecionarCertificado() {
    DescarregarCertificado();
    LerCertificadosStore();
    TSeletorCertificado seletor;
    {
        std::lock_guard<std::mutex> trava(TravaSeletor());
        // Copied so that the chooser runs without the lock, and a long choice does not block
        // DefinirSeletorCertificado.
        seletor = SeletorAtual();
    }
    if (!seletor) throw VIVOvOVaRuruvizir("Nenhuma janela de escolha de certificado foi registrada");
    const std::string serie = seletor(FpListaCertificados);
    DescarregarCertificado();
    // An empty serial means nothing was chosen: NumeroSerie keeps its value and no certificate is
    // loaded.
    if (!serie.empty()) {
        FpDFeSSL.SetNumeroSerie(serie);
        CarregarCertificado();
    }
    return serie;
}
