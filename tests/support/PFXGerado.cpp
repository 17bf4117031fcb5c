/*
 * Makes PKCS#12 files for tests in two ways. GerarPFX creates a key and a certificate in memory,
 * packs them as bags into an encrypted and an open part, adds the MAC and returns the DER bytes.
 * Large round counts and scrypt settings are written into the algorithm identifiers only after the
 * encryption, and before the parts are packed together, because later edits to a part would not
 * reach the packed copy. ExportarPFXPeloOpenSSL runs the openssl tool on stored test files
 * instead.
 */
#include "PFXGerado.h"

#include <algorithm>
#include <stdexcept>

#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include "Programa.h"
#include "TestCertificates.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/OpenSSL.h"

namespace {

// The highest count that is really derived. For 5000000 requested rounds, std::min passes 2048 to
// the encryption and TrocarRodadas then writes 5000000 over it.
constexpr int64_t RodadasFeitas = 2048;

void Exigir(bool Ok, const char* Passo) {
    if (!Ok) throw std::runtime_error(std::string("GerarPFX: ") + Passo + ": " + ErrosOpenSSL());
}

// An algorithm keeps its parameters as encoded bytes, so a change means decoding them, editing the
// structure and encoding it again. The result is a separate object that the caller frees; it is
// null when the bytes do not decode as Item.
template <class T>
T* Desempacotar(const ASN1_ITEM* Item, const ASN1_TYPE* Parametro) {
    return static_cast<T*>(ASN1_TYPE_unpack_sequence(Item, Parametro));
}

// Parametro is a reference because the old encoding is freed and the owner's pointer must move to
// the new one. Valor stays with the caller.
void Reempacotar(const ASN1_ITEM* Item, void* Valor, ASN1_TYPE*& Parametro) {
    ASN1_TYPE* novo = ASN1_TYPE_pack_sequence(Item, Valor, nullptr);
    Exigir(novo != nullptr, "reempacotar");
    ASN1_TYPE_free(Parametro);
    Parametro = novo;
}

// Writes the count into a PKCS#12 / PKCS#5 v1 (PBEPARAM) or PBES2-with-PBKDF2 algorithm.
void TrocarRodadas(X509_ALGOR& Algoritmo, int64_t Rodadas) {
    // Counts up to 2048 were used for the encryption itself, so the structure already holds them.
    if (Rodadas <= RodadasFeitas) return;
    // Whatever is not PBES2 is taken to carry PBEPARAM, where the count sits directly in the
    // parameters.
    if (OBJ_obj2nid(Algoritmo.algorithm) != NID_pbes2) {
        PBEPARAM* pbe = Desempacotar<PBEPARAM>(ASN1_ITEM_rptr(PBEPARAM), Algoritmo.parameter);
        Exigir(pbe && ASN1_INTEGER_set_int64(pbe->iter, Rodadas) == 1, "PBEPARAM");
        Reempacotar(ASN1_ITEM_rptr(PBEPARAM), pbe, Algoritmo.parameter);
        PBEPARAM_free(pbe);
        return;
    }
    PBE2PARAM* pbe2 = Desempacotar<PBE2PARAM>(ASN1_ITEM_rptr(PBE2PARAM), Algoritmo.parameter);
    Exigir(pbe2 != nullptr, "PBE2PARAM");
    // PBES2 nests a second algorithm for the key derivation, and the count lives in that one's
    // parameters.
    PBKDF2PARAM* kdf = Desempacotar<PBKDF2PARAM>(ASN1_ITEM_rptr(PBKDF2PARAM), pbe2->keyfunc->parameter);
    Exigir(kdf && ASN1_INTEGER_set_int64(kdf->iter, Rodadas) == 1, "PBKDF2PARAM");
    // The inner parameters go back first: packing the outer structure encodes what it holds at
    // that moment, so the reverse order would keep the old count.
    Reempacotar(ASN1_ITEM_rptr(PBKDF2PARAM), kdf, pbe2->keyfunc->parameter);
    Reempacotar(ASN1_ITEM_rptr(PBE2PARAM), pbe2, Algoritmo.parameter);
    PBKDF2PARAM_free(kdf);
    PBE2PARAM_free(pbe2);
}

// Puts PBES2 with scrypt in place of the algorithm, deriving nothing.
void TrocarPorScrypt(X509_ALGOR& Algoritmo, uint64_t P) {
    if (P == 0) return;
    // With no salt or IV given, OpenSSL chooses them. The whole algorithm is replaced, so a count
    // written earlier by TrocarRodadas is lost when scrypt is asked for too.
    X509_ALGOR* scrypt = PKCS5_pbe2_set_scrypt(EVP_aes_256_cbc(), nullptr, 0, nullptr, 16384, 8, P);
    // The contents are copied into the existing object because the enclosing structure owns it and
    // keeps pointing at it.
    const bool trocado = scrypt && X509_ALGOR_copy(&Algoritmo, scrypt) == 1;
    X509_ALGOR_free(scrypt);
    Exigir(trocado, "scrypt");
}

// Chave is both the certified key and the signing key, so the signature verifies with the
// certificate's own public key although the issuer and subject names may differ.
X509Ptr Certificado(const TPFXGerado& Opcoes, EVP_PKEY* Chave) {
    X509Ptr certificado(X509_new());
    BIGNUM* numero = nullptr;
    // Serie is read as hexadecimal, so "1004" is the number 4100. BN_hex2bn returns the count of
    // digits it read, and 0, as for an empty text, is refused.
    Exigir(certificado && BN_hex2bn(&numero, Opcoes.Serie.c_str()) > 0, "série");
    ASN1_INTEGER* serie = BN_to_ASN1_INTEGER(numero, nullptr);
    BN_free(numero);
    Exigir(serie && X509_set_serialNumber(certificado.get(), serie) == 1, "série");
    ASN1_INTEGER_free(serie);
    const auto nome = [](const std::string& CN) {
        X509_NAME* n = X509_NAME_new();
        X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(CN.c_str()), -1, -1,
                                   0);
        return n;
    };
    X509_NAME* sujeito = nome(Opcoes.Titular);
    X509_NAME* emissor = nome(Opcoes.Emissor);
    // Version value 2 means X.509 v3. Signing comes last because the signature covers the fields
    // set before it. The result is held in ok so that both names, which the certificate has
    // copied, are freed before Exigir can throw.
    const bool ok = X509_set_version(certificado.get(), 2) == 1 && X509_set_subject_name(certificado.get(), sujeito) &&
                    X509_set_issuer_name(certificado.get(), emissor) &&
                    X509_gmtime_adj(X509_getm_notBefore(certificado.get()), 0) &&
                    X509_gmtime_adj(X509_getm_notAfter(certificado.get()), 86400L * 365) &&
                    X509_set_pubkey(certificado.get(), Chave) == 1 &&
                    X509_sign(certificado.get(), Chave, EVP_sha256()) > 0;
    X509_NAME_free(sujeito);
    X509_NAME_free(emissor);
    Exigir(ok, "certificado");
    return certificado;
}

void LiberarBolsas(STACK_OF(PKCS12_SAFEBAG) * Bolsas) { sk_PKCS12_SAFEBAG_pop_free(Bolsas, PKCS12_SAFEBAG_free); }
void LiberarPartes(STACK_OF(PKCS7) * Partes) { sk_PKCS7_pop_free(Partes, PKCS7_free); }

}  // namespace

std::string GerarPFX(const TPFXGerado& Opcoes) {
    const EVP_PKEYPtr chave(EVP_EC_gen("P-256"));
    Exigir(chave != nullptr, "chave");
    // When the pair must not match, the certificate gets this second key while the bag below still
    // stores chave.
    const EVP_PKEYPtr outra(Opcoes.CertificadoDeOutraChave ? EVP_EC_gen("P-256") : nullptr);
    const X509Ptr certificado = Certificado(Opcoes, outra ? outra.get() : chave.get());
    const char* senha = SenhaCertificadoTeste;

    STACK_OF(PKCS12_SAFEBAG)* cifradas = nullptr;  // the encrypted part's bags
    STACK_OF(PKCS12_SAFEBAG)* abertas = nullptr;   // the open part's bags
    if (Opcoes.ComCertificado) Exigir(PKCS12_add_cert(&cifradas, certificado.get()) != nullptr, "bolsa do certificado");
    if (Opcoes.ComChave) {
        // The key bag is encrypted by itself with CifraChave, so the key is not in the clear even
        // when its bag goes into the open part.
        PKCS12_SAFEBAG* bolsa =
            PKCS12_add_key(Opcoes.ChaveNaParteCifrada ? &cifradas : &abertas, chave.get(), 0,
                           static_cast<int>(std::min(Opcoes.RodadasChave, RodadasFeitas)), Opcoes.CifraChave, senha);
        Exigir(bolsa != nullptr, "bolsa da chave");
        X509_ALGOR* algoritmo = nullptr;
        // This hands out a pointer into the bag, so the two calls below change the bag in place
        // and nothing here is freed.
        X509_SIG_getm(const_cast<X509_SIG*>(PKCS12_SAFEBAG_get0_pkcs8(bolsa)), &algoritmo, nullptr);
        TrocarRodadas(*algoritmo, Opcoes.RodadasChave);
        TrocarPorScrypt(*algoritmo, Opcoes.ScryptChave);
    }
    STACK_OF(PKCS7)* partes = nullptr;
    if (cifradas) {
        Exigir(PKCS12_add_safe(&partes, cifradas, NID_aes_256_cbc,
                               static_cast<int>(std::min(Opcoes.RodadasParteCifrada, RodadasFeitas)), senha) == 1,
               "parte cifrada");
        // PKCS12_add_safe appends, so the part just made is the last one.
        PKCS7* parte = sk_PKCS7_value(partes, sk_PKCS7_num(partes) - 1);
        TrocarRodadas(*parte->d.encrypted->enc_data->algorithm, Opcoes.RodadasParteCifrada);
        TrocarPorScrypt(*parte->d.encrypted->enc_data->algorithm, Opcoes.ScryptParteCifrada);
    }
    // A cipher of -1 packs the bags as plain data, which needs neither rounds nor password.
    if (abertas) Exigir(PKCS12_add_safe(&partes, abertas, -1, 0, nullptr) == 1, "parte aberta");
    // The parts hold their own encoding of the bags by now, so the stacks can go; a stack that was
    // never created is null and is skipped.
    LiberarBolsas(cifradas);
    LiberarBolsas(abertas);
    const PKCS12Ptr p12(PKCS12_add_safes(partes, 0));
    LiberarPartes(partes);
    // The MAC is computed over the packed parts, so it comes after their algorithms were changed
    // and covers the bytes as they will be written.
    Exigir(p12 && PKCS12_set_mac(p12.get(), senha, -1, nullptr, 0,
                                 static_cast<int>(std::min(Opcoes.RodadasMAC, RodadasFeitas)), nullptr) == 1,
           "MAC");
    const ASN1_INTEGER* iteracoesMAC = nullptr;
    PKCS12_get0_mac(nullptr, nullptr, nullptr, &iteracoesMAC, p12.get());
    // Only the stated count changes; the MAC value remains the one computed with 2048 rounds.
    if (Opcoes.RodadasMAC > RodadasFeitas)
        Exigir(ASN1_INTEGER_set_int64(const_cast<ASN1_INTEGER*>(iteracoesMAC), Opcoes.RodadasMAC) == 1, "MAC");
    // Starting from null makes i2d_PKCS12 allocate the buffer, which is released once copied into
    // the string.
    unsigned char* bytes = nullptr;
    const int tamanho = i2d_PKCS12(p12.get(), &bytes);
    Exigir(tamanho > 0, "DER");
    std::string pfx(reinterpret_cast<const char*>(bytes), static_cast<size_t>(tamanho));
    OPENSSL_free(bytes);
    return pfx;
}

std::string ExportarPFXPeloOpenSSL(const std::string& Pasta, const std::vector<std::string>& Opcoes,
                                   const std::string& Senha) {
    const std::string senha = Pasta + "/senha.txt", pfx = Pasta + "/exportado.pfx";
    GravarArquivoAtomico(senha, Senha + "\n");  // the tool reads the first line, which may be empty
    std::vector<std::string> argumentos = {
        "openssl",  "pkcs12",        "-export", "-in", CertificadoTeste("a1.pem"), "-inkey", CertificadoTeste("a1.key"),
        "-passout", "file:" + senha, "-out",    pfx};
    argumentos.insert(argumentos.end(), Opcoes.begin(), Opcoes.end());
    // A failed export throws here, so an exportado.pfx left in Pasta by an earlier call is not
    // returned as the result.
    ExecutarPrograma(argumentos);
    return LerArquivoBytes(pfx);
}
