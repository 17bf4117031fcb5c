#include "platform/certstore/TokenPKCS11.h"

#include <sys/stat.h>

#include <map>
#include <mutex>

#include <libp11.h>
#include <openssl/err.h>

#include "platform/certstore/PFX.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The PKCS#11 return values a login is judged by (libp11 passes them on as the reason of its error).
constexpr unsigned long CKR_PIN_INCORRECT = 0xA0;
constexpr unsigned long CKR_PIN_LEN_RANGE = 0xA2;
constexpr unsigned long CKR_PIN_LOCKED = 0xA4;
constexpr unsigned long CKR_USER_ALREADY_LOGGED_IN = 0x100;

// libp11 is not safe for unguarded use from several threads: every call of this unit goes through this lock.
std::recursive_mutex& Trava() {
    static std::recursive_mutex trava;
    return trava;
}

std::string SerieNormalizada(std::string_view Serie) {
    std::string saida;
    for (char c : Serie)
        if (static_cast<unsigned char>(c) > ' ') saida += c;
    return UpperCase(saida);
}

// The reason of the newest error libp11 left in the queue (a PKCS#11 return value); the queue is emptied.
unsigned long UltimoCodigoPKCS11() {
    unsigned long codigo = 0;
    while (const unsigned long erro = ERR_get_error()) codigo = ERR_GET_REASON(erro);
    return codigo;
}

// A module named by its path must be a regular file: loading a pipe or a device would wait for ever. A bare name
// is looked up by the loader in the system's library folders.
bool ArquivoDeModulo(const std::string& Caminho) {
    struct stat info {};
    return Caminho.find('/') == std::string::npos || (stat(Caminho.c_str(), &info) == 0 && S_ISREG(info.st_mode));
}

}  // namespace

struct TCertificadoToken::TModulo {
    explicit TModulo(const std::string& Caminho) : Caminho(Caminho), Contexto(PKCS11_CTX_new()) {
        if (!Contexto || !ArquivoDeModulo(Caminho) || PKCS11_CTX_load(Contexto, Caminho.c_str()) != 0) {
            if (Contexto) PKCS11_CTX_free(Contexto);
            ERR_clear_error();
            throw EROZuException("Não foi possível carregar o módulo PKCS#11 \"" + Caminho +
                                 "\" dos tokens e cartões de certificado A3. Verifique o caminho do módulo nas "
                                 "configurações do certificado.");
        }
        if (PKCS11_enumerate_slots(Contexto, &Slots, &NumeroSlots) != 0) {
            Slots = nullptr;
            NumeroSlots = 0;
        }
        ERR_clear_error();
    }
    ~TModulo() {
        if (Slots) PKCS11_release_all_slots(Contexto, Slots, NumeroSlots);
        PKCS11_CTX_unload(Contexto);
        PKCS11_CTX_free(Contexto);
        ERR_clear_error();
    }
    TModulo(const TModulo&) = delete;
    TModulo& operator=(const TModulo&) = delete;

    // Every certificate of every token present that asks for a login.
    template <class Visitar>
    void PercorrerCertificados(Visitar visitar) {
        for (PKCS11_SLOT* slot = PKCS11_find_token(Contexto, Slots, NumeroSlots); slot;
             slot = PKCS11_find_next_token(Contexto, Slots, NumeroSlots, slot)) {
            if (!slot->token || !slot->token->initialized || !slot->token->loginRequired) continue;
            PKCS11_CERT* certificados = nullptr;
            unsigned int quantos = 0;
            if (PKCS11_enumerate_certs(slot->token, &certificados, &quantos) != 0) continue;
            for (unsigned int i = 0; i < quantos; ++i)
                if (certificados[i].x509 && visitar(slot, &certificados[i])) return;
        }
        ERR_clear_error();
    }

    const std::string Caminho;
    PKCS11_CTX* Contexto;
    PKCS11_SLOT* Slots = nullptr;
    unsigned int NumeroSlots = 0;
};

namespace {

using TModulo = TCertificadoToken::TModulo;

std::string& ModuloConfigurado() {
    static std::string caminho;
    return caminho;
}

// The module in use, loaded anew when nothing found through it is alive any more. Every module nothing holds is
// finalized first: the p11-kit proxy and a card's own driver may be one library, which keeps the state of its
// first initialization until it is finalized. Under Trava().
std::shared_ptr<TModulo> ModuloEmUso() {
    // Never destroyed: at the process's end a module's own static state may be gone already (SoftHSM2 crashes in
    // C_Finalize then), and the cards' sessions end with the process anyway.
    static auto& carregados = *new std::map<std::string, std::shared_ptr<TModulo>>;
    std::shared_ptr<TModulo>& emUso = carregados[ModuloPKCS11()];
    if (emUso && emUso.use_count() > 1) return emUso;
    for (auto& [caminho, modulo] : carregados)
        if (modulo && modulo.use_count() == 1) modulo.reset();
    emUso = std::make_shared<TModulo>(ModuloPKCS11());
    return emUso;
}

}  // namespace

std::string ModuloPKCS11Padrao() { return "p11-kit-proxy.so"; }

void DefinirModuloPKCS11(const std::string& Caminho) {
    std::lock_guard<std::recursive_mutex> trava(Trava());
    ModuloConfigurado() = Trim(Caminho);
}

std::string ModuloPKCS11() {
    std::lock_guard<std::recursive_mutex> trava(Trava());
    return ModuloConfigurado().empty() ? ModuloPKCS11Padrao() : ModuloConfigurado();
}

std::vector<X509Ptr> CertificadosDosTokens() {
    std::lock_guard<std::recursive_mutex> trava(Trava());
    std::vector<X509Ptr> certificados;
    ModuloEmUso()->PercorrerCertificados([&](PKCS11_SLOT*, PKCS11_CERT* c) {
        if (X509_up_ref(c->x509) == 1) certificados.emplace_back(c->x509);
        return false;
    });
    return certificados;
}

std::unique_ptr<TCertificadoToken> LocalizarCertificadoToken(std::string_view NumeroSerie) {
    std::lock_guard<std::recursive_mutex> trava(Trava());
    const std::string procurado = SerieNormalizada(NumeroSerie);
    std::shared_ptr<TModulo> modulo = ModuloEmUso();
    std::unique_ptr<TCertificadoToken> achado;
    modulo->PercorrerCertificados([&](PKCS11_SLOT* slot, PKCS11_CERT* c) {
        if (NumeroSerieX509(*c->x509) != procurado) return false;
        achado = std::make_unique<TCertificadoToken>(modulo, slot, c);
        return true;
    });
    return achado;
}

TCertificadoToken::TCertificadoToken(std::shared_ptr<TModulo> Modulo, void* Slot, void* Certificado)
    : modulo_(std::move(Modulo)), slot_(Slot), certificado_(Certificado) {}

TCertificadoToken::~TCertificadoToken() {
    std::lock_guard<std::recursive_mutex> trava(Trava());
    modulo_.reset();
}

const X509& TCertificadoToken::Certificado() const { return *static_cast<PKCS11_CERT*>(certificado_)->x509; }

std::string TCertificadoToken::NomeToken() const {
    const PKCS11_TOKEN* token = static_cast<PKCS11_SLOT*>(slot_)->token;
    return token && token->label ? Trim(token->label) : "";
}

bool TCertificadoToken::Conectado() const {
    std::lock_guard<std::recursive_mutex> trava(Trava());
    int conectado = 0;
    const bool ok = PKCS11_is_logged_in(static_cast<PKCS11_SLOT*>(slot_), 0, &conectado) == 0;
    ERR_clear_error();
    return ok && conectado == 1;
}

TResultadoPIN TCertificadoToken::Entrar(const std::string& PIN) {
    std::lock_guard<std::recursive_mutex> trava(Trava());
    if (PIN.find('\0') != std::string::npos) return TResultadoPIN::Errado;
    ERR_clear_error();
    if (PKCS11_login(static_cast<PKCS11_SLOT*>(slot_), 0, PIN.c_str()) == 0) return TResultadoPIN::Aceito;
    switch (UltimoCodigoPKCS11()) {
        case CKR_USER_ALREADY_LOGGED_IN:
            return TResultadoPIN::Aceito;
        case CKR_PIN_INCORRECT:
        case CKR_PIN_LEN_RANGE:
            return TResultadoPIN::Errado;
        case CKR_PIN_LOCKED:
            return TResultadoPIN::Bloqueado;
        default:
            return TResultadoPIN::Falhou;
    }
}

EVP_PKEYPtr TCertificadoToken::ChavePrivada() const {
    std::lock_guard<std::recursive_mutex> trava(Trava());
    PKCS11_KEY* chave = PKCS11_find_key(static_cast<PKCS11_CERT*>(certificado_));
    EVP_PKEY* evp = chave ? PKCS11_get_private_key(chave) : nullptr;
    ERR_clear_error();
    return EVP_PKEYPtr(evp);
}
