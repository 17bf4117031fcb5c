/*
 * Encrypts passwords into one-line text values and turns such values, or older unencrypted ones,
 * back into passwords. A written value is a readable header (prefix, key kind, "$") followed by
 * the Base64 of nonce, ciphertext and tag, in that order; Cifrar and Decifrar must agree on this
 * layout byte for byte. Both get their AES key from Chave, which derives it from the configured
 * text or reads it from the installation's key file, anew at each call. The kind letter records
 * which of the two was used, so a value is decrypted only under the same kind of key.
 */
#include "platform/certstore/ROZuSegredo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include "platform/rtl/Aleatorio.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/OpenSSL.h"
#include "platform/rtl/Pastas.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr std::string_view Prefixo = "$talvi1$";  // followed by the key kind, "$" and the Base64 of the sealed bytes
// Sizes for AES-256-GCM. Twelve bytes is the nonce length OpenSSL assumes for GCM, so neither
// direction sets it; another value here would need EVP_CTRL_GCM_SET_IVLEN in both.
constexpr size_t TamanhoChave = 32;
constexpr size_t TamanhoNonce = 12;
constexpr size_t TamanhoTag = 16;
// The configured key is a text chosen by a person: it is stretched before use. The salt only separates this use
// of the key from any other.
constexpr int IteracoesChaveConfigurada = 100000;
// Part of the derivation, like the round count: changing either gives another key, and values
// already written with a configured key would no longer decrypt.
constexpr std::string_view SalChaveConfigurada = "TALVI segredos v1";

// A byte buffer wiped when it goes away, for keys and plain passwords.
struct Sigiloso {
    std::string bytes;
    ~Sigiloso() {
        if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    }
};

[[noreturn]] void Falhar(const std::string& Mensagem) {
    const std::string erros = ErrosOpenSSL();
    throw EROZuException(erros.empty() ? Mensagem : Mensagem + " (" + erros + ")");
}

// Reads errno, so it has to be called before any other system call can overwrite it.
std::string ErroSistema() { return std::strerror(errno); }

// Reads the installation key, making it (32 random bytes, mode 0600, written in full before anyone can read
// it) when the file does not exist. A key file others can read is tightened to its owner.
std::string ChaveDaInstalacao(const std::string& Pasta) {
    const std::string arquivo = Pasta + "/" + TROZuSegredo::NomeArquivoChave;
    std::error_code ec;
    std::filesystem::create_directories(Pasta, ec);
    if (ec) throw EROZuException("Não foi possível criar a pasta da chave de segredos: " + Pasta);

    // With O_NOFOLLOW a symbolic link in place of the key makes open fail with an error other than
    // ENOENT, so no key is made and the check further down raises.
    int fd = open(arquivo.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) {
        Sigiloso nova;
        nova.bytes.resize(TamanhoChave);
        PreencherAleatorio(nova.bytes.data(), TamanhoChave);
        // The process id keeps two processes starting together from writing to the same temporary
        // file; O_EXCL refuses a name that already exists.
        const std::string temporario = arquivo + ".novo." + std::to_string(getpid());
        int fdNovo = open(temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fdNovo < 0) throw EROZuException("Não foi possível criar " + temporario + ": " + ErroSistema());
        // The bytes are flushed to disk before link gives them the final name, so that name does
        // not appear on a half-written key.
        const bool escrito =
            write(fdNovo, nova.bytes.data(), TamanhoChave) == static_cast<ssize_t>(TamanhoChave) && fsync(fdNovo) == 0;
        close(fdNovo);
        // link() fails when another process made the key first; then its key is the one to use.
        const bool ligado = escrito && link(temporario.c_str(), arquivo.c_str()) == 0;
        // Saved at once because unlink may change errno, and EEXIST has to be told apart from real
        // failures below.
        const int erroLink = errno;
        unlink(temporario.c_str());
        if (!escrito) throw EROZuException("Não foi possível gravar a chave de segredos em " + arquivo);
        if (!ligado && erroLink != EEXIST)
            throw EROZuException("Não foi possível gravar a chave de segredos em " + arquivo + ": " +
                                 std::strerror(erroLink));
        // Opened by its final name rather than reusing the bytes in nova: if another process won
        // the race, its key is the one that must be used.
        fd = open(arquivo.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) throw EROZuException("Não foi possível ler a chave de segredos " + arquivo + ": " + ErroSistema());

    struct stat info {};
    // Checks the open descriptor, not the path, so the file examined is the one read below even if
    // the name is changed meanwhile.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        throw EROZuException("A chave de segredos " + arquivo + " não é um arquivo comum");
    }
    // The mask 077 covers all group and other permissions: mode 0640 leaves 040 and is changed to
    // 0600, while 0600 leaves 0 and is untouched.
    if ((info.st_mode & 077) != 0 && fchmod(fd, 0600) != 0) {
        close(fd);
        throw EROZuException("A chave de segredos " + arquivo + " pode ser lida por outros usuários");
    }
    Sigiloso chave;
    // One byte more than a key, to notice a file that is too long: a 40-byte file gives 33 bytes
    // read, not 32, and is refused just as a short one is.
    chave.bytes.resize(TamanhoChave + 1);
    const ssize_t lidos = read(fd, chave.bytes.data(), chave.bytes.size());
    close(fd);
    if (lidos != static_cast<ssize_t>(TamanhoChave))
        throw EROZuException("A chave de segredos " + arquivo + " está corrompida");
    chave.bytes.resize(TamanhoChave);
    return std::string(chave.bytes);
}

// Decifrar uses this to tell Base64 of an older password from a clear password that merely happens
// to be valid Base64. An empty text passes, so the caller tests for that itself.
bool TextoLegivel(const std::string& Texto) {
    // Valid UTF-8 with no control characters: what a password typed by a person looks like.
    size_t i = 0;
    while (i < Texto.size()) {
        const auto c = static_cast<unsigned char>(Texto[i]);
        if (c < 0x20 || c == 0x7F) return false;
        // n is the number of continuation bytes the lead byte announces, 9 meaning it cannot start
        // a character. For "ç" (C3 A7) n is 1, and A7 passes because its top two bits are 10. The
        // next test also refuses C0 and C1, and a sequence cut off by the end of the text.
        size_t n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
        if (n == 9 || (n > 0 && c < 0xC2) || i + n >= Texto.size()) return false;
        for (size_t j = 1; j <= n; ++j)
            if ((static_cast<unsigned char>(Texto[i + j]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

}  // namespace

// A configured key of blanks only counts as none; any other is kept as given, so blanks around it
// are part of the key.
TROZuSegredo::TROZuSegredo(std::string PastaChave, std::string ChaveConfigurada)
    : pastaChave_(PastaChave.empty() ? PastaInstalacao() : std::move(PastaChave)),
      chaveConfigurada_(Trim(ChaveConfigurada).empty() ? std::string() : std::move(ChaveConfigurada)) {}

std::string TROZuSegredo::Chave() const {
    if (chaveConfigurada_.empty()) return ChaveDaInstalacao(pastaChave_);
    Sigiloso chave;
    chave.bytes.resize(TamanhoChave);
    if (PKCS5_PBKDF2_HMAC(chaveConfigurada_.data(), static_cast<int>(chaveConfigurada_.size()),
                          reinterpret_cast<const unsigned char*>(SalChaveConfigurada.data()),
                          static_cast<int>(SalChaveConfigurada.size()), IteracoesChaveConfigurada, EVP_sha256(),
                          TamanhoChave, reinterpret_cast<unsigned char*>(chave.bytes.data())) != 1)
        Falhar("PKCS5_PBKDF2_HMAC falhou ao preparar a chave de segredos");
    return std::string(chave.bytes);
}

std::string TROZuSegredo::Cifrar(std::string_view Senha) const {
    Sigiloso chave{Chave()};
    // Laid out as nonce, ciphertext, tag. An 8-character password takes 12 + 8 + 16 = 36 bytes,
    // which is 48 Base64 characters after the 10 of the header.
    std::string selado(TamanhoNonce + Senha.size() + TamanhoTag, '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(selado.data());
    auto* cifrado = nonce + TamanhoNonce;
    // A new nonce for each call: GCM loses its protection if one repeats under the same key. It
    // also makes the same password give a different value each time.
    PreencherAleatorio(nonce, TamanhoNonce);

    const std::string cabecalho = std::string(Prefixo) + TipoChave() + "$";
    EVP_CIPHER_CTXPtr ctx(EVP_CIPHER_CTX_new());
    int n = 0;
    // The order is fixed by GCM: key and nonce, then the header, then the password, and the tag
    // only after the final call. A null output pointer passes the header as authenticated but
    // unencrypted data, so changing its kind letter later makes decryption fail.
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char*>(chave.bytes.data()), nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(cabecalho.data()),
                          static_cast<int>(cabecalho.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), cifrado, &n, reinterpret_cast<const unsigned char*>(Senha.data()),
                          static_cast<int>(Senha.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), cifrado + n, &n) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TamanhoTag, cifrado + Senha.size()) != 1)
        Falhar("EVP_aes_256_gcm falhou ao cifrar uma senha");
    return cabecalho + CodificarBase64(selado);
}

std::string TROZuSegredo::Decifrar(std::string_view Valor, std::string_view ChaveLegada) const {
    if (!Cifrado(Valor)) {
        std::string dados;
        // A clear password can be valid Base64 too. With no ChaveLegada, "abcd" decodes to 69 B7
        // 1D; B7 cannot start a UTF-8 character, so TextoLegivel refuses it and "abcd" itself is
        // returned.
        if (!Valor.empty() && TentarDecodificarBase64(std::string(Valor), dados)) {
            if (!ChaveLegada.empty()) dados = Embaralhar(dados, ChaveLegada);
            if (!dados.empty() && TextoLegivel(dados)) return dados;
        }
        return std::string(Valor);
    }
    const char tipo = Valor[Prefixo.size()];
    // Checked before any key is read or derived, so the message can say which key is the wrong one
    // instead of reporting a plain decryption failure.
    if (tipo != TipoChave())
        throw EROZuException(tipo == 'c' ? "Senha guardada com a chave configurada, que não foi informada"
                                         : "Senha guardada com a chave da instalação, mas há uma chave configurada");
    std::string selado;
    // Fewer than 28 bytes cannot hold nonce and tag, and would make the subtraction for tamanho
    // wrap around. The + 2 skips the kind letter and its "$".
    if (!TentarDecodificarBase64(std::string(Valor.substr(Prefixo.size() + 2)), selado) ||
        selado.size() < TamanhoNonce + TamanhoTag)
        throw EROZuException("Senha guardada está corrompida");

    Sigiloso chave{Chave()};
    const std::string cabecalho(Valor.substr(0, Prefixo.size() + 2));
    const size_t tamanho = selado.size() - TamanhoNonce - TamanhoTag;
    auto* nonce = reinterpret_cast<unsigned char*>(selado.data());
    auto* cifrado = nonce + TamanhoNonce;
    Sigiloso claro;
    claro.bytes.resize(tamanho + 1);  // never zero-sized, so the output pointer is valid
    auto* saida = reinterpret_cast<unsigned char*>(claro.bytes.data());
    EVP_CIPHER_CTXPtr ctx(EVP_CIPHER_CTX_new());
    int n = 0, fim = 0;
    // The tag is handed over before the final call, which is where it is verified. Until that
    // returns 1, the bytes already in saida are unverified and must not be returned.
    const bool ok = ctx &&
                    EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                                       reinterpret_cast<const unsigned char*>(chave.bytes.data()), nonce) == 1 &&
                    EVP_DecryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(cabecalho.data()),
                                      static_cast<int>(cabecalho.size())) == 1 &&
                    EVP_DecryptUpdate(ctx.get(), saida, &n, cifrado, static_cast<int>(tamanho)) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TamanhoTag, cifrado + tamanho) == 1 &&
                    EVP_DecryptFinal_ex(ctx.get(), saida + n, &fim) == 1;
    // Empties the OpenSSL queue so that a failure here does not turn up in the text of a later,
    // unrelated error.
    ERR_clear_error();
    if (!ok) throw EROZuException("Senha guardada não pode ser decifrada com a chave de segredos desta instalação");
    return claro.bytes.substr(0, tamanho);
}

// Looks at the form only and does not decode or decrypt. Requiring more than 10 characters lets
// Decifrar index the kind letter and cut off the header without further checks; the bare header
// "$talvi1$i$" does not qualify.
bool TROZuSegredo::Cifrado(std::string_view Valor) {
    return Valor.size() > Prefixo.size() + 2 && Valor.substr(0, Prefixo.size()) == Prefixo &&
           (Valor[Prefixo.size()] == 'c' || Valor[Prefixo.size()] == 'i') && Valor[Prefixo.size() + 1] == '$';
}

std::string Embaralhar(std::string_view Texto, std::string_view Chave) {
    if (Texto.empty() || Chave.empty()) return std::string(Texto);
    std::string saida(Texto);
    for (size_t i = 0; i < saida.size(); ++i) {
        const char k = Chave[i % Chave.size()];
        // A byte equal to its key byte would become zero, so it is left alone. Others reverse on a
        // second pass: 0x61 with key byte 0x4B gives 0x2A, and 0x2A with 0x4B gives 0x61 again.
        if (saida[i] != k) saida[i] = static_cast<char>(saida[i] ^ k);
    }
    return saida;
}
