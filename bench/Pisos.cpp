/*
 * Makes the bare libxml2 and OpenSSL calls that the benchmark compares with, each once per call.
 * The constructor does the one-time work: it parses the document, compiles the schema, loads the
 * key and signs one block. Canonicalizar and Serializar reuse that parsed tree, while Interpretar
 * and Validar parse the text again. A failure goes through Falhar, which ends the process.
 */
#include "bench/Pisos.h"

#include <cstdio>
#include <cstdlib>

#include <libxml/c14n.h>
#include <libxml/xmlsave.h>

#include "platform/rtl/Arquivos.h"

namespace {

[[noreturn]] void Falhar(const std::string& Motivo) {
    std::fprintf(stderr, "bench: %s\n", Motivo.c_str());
    std::exit(1);
}

DocPtr Ler(const std::string& Xml) {
    return DocPtr(xmlReadMemory(Xml.data(), static_cast<int>(Xml.size()), nullptr, nullptr, OpcoesLeituraSegura));
}

void Silencioso(void*, xmlError*) {}

std::string Assinar(EVP_PKEY* Chave, const std::string& Dados) {
    EVP_MD_CTXPtr ctx(EVP_MD_CTX_new());
    size_t tamanho = 0;
    // With a null buffer EVP_DigestSign only reports the largest size a signature can take. The
    // second call signs and sets tamanho to the real length, to which the string is then cut.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, Chave) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &tamanho, reinterpret_cast<const unsigned char*>(Dados.data()),
                       Dados.size()) != 1)
        Falhar("assinatura RSA: " + ErrosOpenSSL());
    std::string assinatura(tamanho, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(assinatura.data()), &tamanho,
                       reinterpret_cast<const unsigned char*>(Dados.data()), Dados.size()) != 1)
        Falhar("assinatura RSA: " + ErrosOpenSSL());
    assinatura.resize(tamanho);
    return assinatura;
}

}  // namespace

void InterpretarLibXml2(const std::string& Xml) {
    if (!Ler(Xml)) Falhar("texto ilegível");
}

TPisos::TPisos(const std::string& Documento, const std::string& Esquema, const std::string& PFX,
               const std::string& Senha)
    : documento_(Documento), kilobyte_(1024, 'x') {
    IniciarLibXml2();
    // Set before the first parse, so that libxml2's messages are swallowed; from here on failures
    // show only in the results each call tests.
    xmlSetStructuredErrorFunc(nullptr, Silencioso);
    arvore_ = Ler(documento_);
    if (!arvore_) Falhar("documento ilegível");
    ContextoSchemaPtr contexto(xmlSchemaNewParserCtxt(Esquema.c_str()));
    if (contexto) esquema_.reset(xmlSchemaParse(contexto.get()));
    if (!esquema_) Falhar("schema ilegível: " + Esquema);
    if (!LerPFX(LerArquivoBytes(PFX), Senha, chave_)) Falhar("PFX ilegível: " + PFX);
    // VerificarRSA checks this signature over the same kilobyte, so it needs no AssinarRSA call
    // before it.
    assinatura_ = Assinar(chave_.ChavePrivada.get(), kilobyte_);
}

void TPisos::Interpretar() {
    if (!Ler(documento_)) Falhar("documento ilegível");
}

void TPisos::Validar() {
    DocPtr doc = Ler(documento_);
    ContextoValidacaoPtr validacao(xmlSchemaNewValidCtxt(esquema_.get()));
    // Zero alone means valid: a positive result is a validation error and a negative one a failure
    // of the validator.
    if (!doc || !validacao || xmlSchemaValidateDoc(validacao.get(), doc.get()) != 0) Falhar("documento inválido");
}

void TPisos::Canonicalizar() {
    xmlChar* saida = nullptr;
    const int tamanho = xmlC14NDocDumpMemory(arvore_.get(), nullptr, XML_C14N_1_0, nullptr, 0, &saida);
    XmlCharPtr dono(saida);
    if (tamanho <= 0) Falhar("forma canônica");
}

void TPisos::Serializar() {
    xmlChar* saida = nullptr;
    int tamanho = 0;
    xmlDocDumpMemoryEnc(arvore_.get(), &saida, &tamanho, "UTF-8");
    XmlCharPtr dono(saida);
    if (tamanho <= 0) Falhar("serialização");
}

void TPisos::AssinarRSA() { Assinar(chave_.ChavePrivada.get(), kilobyte_); }

void TPisos::VerificarRSA() {
    EVP_MD_CTXPtr ctx(EVP_MD_CTX_new());
    // The key is lent by the certificate, without a new reference, so it must not be freed here.
    EVP_PKEY* publica = X509_get0_pubkey(chave_.Certificado.get());
    if (!ctx || !publica || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha1(), nullptr, publica) != 1 ||
        EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(assinatura_.data()), assinatura_.size(),
                         reinterpret_cast<const unsigned char*>(kilobyte_.data()), kilobyte_.size()) != 1)
        Falhar("verificação RSA");
}
