/*
 * Implements the facade that document components use for certificates, signing, digests and the
 * HTTPS send. Each call is checked or prepared here and then forwarded to one of three owned
 * back-ends, which hold a reference to this object and read their settings from it. The setters
 * decide when a loaded certificate is dropped and when a back-end is rebuilt. A send first loads
 * the certificate when one is wanted, then runs under the send lock, either on the calling thread
 * or on a worker with a deadline.
 */
#include "fiscal/dfe/ROZuDFeSSL.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>

#include "fiscal/dfe/ROZuDFeHttpOpenSSL.h"
#include "fiscal/dfe/ROZuDFeHttpWinHttp.h"
#include "fiscal/dfe/ROZuDFeOpenSSL.h"
#include "fiscal/dfe/ROZuDFeOpenSSLStore.h"
#include "fiscal/dfe/ROZuDFeSSLXmlSignLibXml2.h"
#include "fiscal/dfe/ROZuDFeSendThread.h"
#include "fiscal/xml/ROZuCalcDigito.h"
#include "fiscal/xml/ROZuException.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TextUtil.h"

#include <filesystem>

namespace {

// The XML declaration: from the first "<?" through the next "?>", or empty.
std::string Declaracao(const std::string& XML) {
    const size_t inicio = XML.find("<?");
    if (inicio == std::string::npos) return "";
    const size_t fim = XML.find("?>", inicio);
    if (fim == std::string::npos) return "";
    // The 2 takes in both characters of the closing mark: with inicio 0 and fim 36, 38 characters
    // are copied.
    return XML.substr(inicio, fim + 2 - inicio);
}

// Looks at no more than the first 50 bytes, in lower case, and wants "utf-8" somewhere after
// "encoding". In a usual declaration "encoding" starts at position 20, well inside that window; a
// declaration padded past it counts as not UTF-8, and Assinar then does not restore it.
bool DeclaraUTF8(const std::string& XML) {
    const std::string inicio = LowerCase(XML.substr(0, 50));
    const size_t encoding = inicio.find("encoding");
    return encoding != std::string::npos && inicio.find("utf-8", encoding) != std::string::npos;
}

// Reduces a formatted document number to its digits, so "11.222.333/0001-81" becomes
// "11222333000181". The cast matters because isdigit is undefined for the negative values a plain
// char can hold.
std::string SoDigitos(const std::string& Texto) {
    std::string saida;
    for (char c : Texto)
        if (std::isdigit(static_cast<unsigned char>(c))) saida += c;
    return saida;
}

// Writes two digits per byte, high half first: byte 0x3A gives "3A". The loop variable is unsigned
// so that the shift yields 0 to 15; a negative char would index outside the table.
std::string Hexa(const std::string& Bytes) {
    static constexpr char Digitos[] = "0123456789ABCDEF";
    std::string saida;
    saida.reserve(Bytes.size() * 2);
    for (unsigned char b : Bytes) {
        saida += Digitos[b >> 4];
        saida += Digitos[b & 0x0F];
    }
    return saida;
}

// "Stream inválido" / "Stream vazio"; leaves the stream at its start.
void VerificarStream(std::istream* AStream) {
    if (!AStream) throw VIVOvOVaRuruvizir("Stream inválido");
    // A stream already read to its end carries flags that would make the seek fail, so they are
    // cleared before measuring and again before rewinding. The rewind comes before the size test,
    // so an empty stream is also left at its start when the exception goes out.
    AStream->clear();
    AStream->seekg(0, std::ios::end);
    const auto tamanho = AStream->tellg();
    AStream->clear();
    AStream->seekg(0, std::ios::beg);
    if (tamanho == 0) throw VIVOvOVaRuruvizir("Stream vazio");
}

}  // namespace

TDFeSSL::TDFeSSL() { Clear(); }

TDFeSSL::~TDFeSSL() {
    // The crypto back-end unloads its certificate as it goes.
    FSSLCryptClass.reset();
    // Left to member destruction the order would be the reverse, with the XML signature back-end
    // going first. Resetting in the body also means that the facade's settings still exist while
    // the back-ends end.
    FSSLHttpClass.reset();
    FSSLXmlSignClass.reset();
}

void TDFeSSL::Clear() {
    TDFeSSLConf::operator=(TDFeSSLConf());
    FArquivoPFX.clear();
    FDadosPFX.clear();
    FURLPFX.clear();
    FNumeroSerie.clear();
    // Assigning the new object directly would build it before destroying the old one. The reset
    // makes the old back-end, with its certificate, go first.
    FSSLCryptClass.reset();
    FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(*this);
    FSSLHttpClass = std::make_unique<TDFeSSLHttpClass>(*this);
    FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(*this);
}

void TDFeSSL::SetSSLCryptLib(TSSLCryptLib Valor) {
    // Keeps the loaded certificate when a configuration sets the same kind again. The refusal that
    // follows is raised before anything is reset, so the current back-end survives it.
    if (Valor == FSSLCryptLib) return;
    if (Valor == cryCapicom)
        throw VIVOvOVaRuruvizir("Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}");
    // The old back-end takes its certificate with it.
    FSSLCryptClass.reset();
    switch (Valor) {
        // Both kinds build the same class, yet moving from one to the other still replaces the
        // object, so the certificate has to be loaded again.
        case cryOpenSSL:
        case cryWinCrypt:
            // The Windows store is replaced by the certificate store folder and the PKCS#11 tokens.
            FSSLCryptClass = std::make_unique<TDFeOpenSSLStore>(*this);
            break;
        default:
            FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(*this);
            break;
    }
    FSSLCryptLib = Valor;
}

// Every kind runs over the one transport layer; each keeps its user agent, headers, codes and texts.
std::unique_ptr<TDFeSSLHttpClass> TDFeSSL::CriarSSLHttpClass(TSSLHttpLib Tipo) {
    // Serves SetSSLHttpLib and also EnviarPorThread, which needs a separate object for its worker.
    // A kind added here therefore works in both ways of sending.
    switch (Tipo) {
        case httpWinINet:
        case httpWinHttp:
            return std::make_unique<TDFeHttpWinHttp>(*this);
        case httpOpenSSL:
            return std::make_unique<TDFeHttpOpenSSL>(*this);
        case httpIndy:
            return std::make_unique<TDFeHttpIndy>(*this);
        default:
            return std::make_unique<TDFeSSLHttpClass>(*this);
    }
}

void TDFeSSL::SetSSLHttpLib(TSSLHttpLib Valor) {
    if (Valor == FSSLHttpLib) return;
    // The result codes live in the back-end, so HTTPResultCode and InternalErrorCode no longer
    // tell of the last request after a change of kind.
    FSSLHttpClass.reset();
    FSSLHttpLib = Valor;
    FSSLHttpClass = CriarSSLHttpClass(Valor);
}

void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib Valor) {
    if (Valor == FSSLXmlSignLib) return;
    // The refused kinds are tested before the reset below, so the exception leaves the working
    // back-end and the stored kind as they were.
    if (Valor == xsXmlSec)
        throw VIVOvOVaRuruvizir(
            "Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_OPENSSL} ou {$DEFINE "
            "DFE_SEM_XMLSEC}");
    if (Valor == xsMsXmlCapicom)
        throw VIVOvOVaRuruvizir(
            "Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a diretiva de compilação {$DEFINE "
            "DFE_SEM_CAPICOM}");
    FSSLXmlSignClass.reset();
    // MSXML does not exist here: a setting that names it signs with libxml2, so stored settings keep working.
    if (Valor == xsLibXml2 || Valor == xsMsXml)
        FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignLibXml2>(*this);
    else
        FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(*this);
    // Stores the kind asked for, not the one that does the work: after setting xsMsXml the setting
    // still reads xsMsXml, although libxml2 signs.
    FSSLXmlSignLib = Valor;
}

void TDFeSSL::SetArquivoPFX(const std::string& Valor) {
    // The same path again is no change, so the certificate stays loaded. An empty path is stored
    // but returns before the other sources are emptied or the certificate is unloaded.
    if (Valor == FArquivoPFX) return;
    FArquivoPFX = Valor;
    if (Valor.empty()) return;
    FNumeroSerie.clear();
    FDadosPFX.clear();  // URLPFX stays: with an address the file is its local copy
    DescarregarCertificado();
}

void TDFeSSL::SetDadosPFX(const std::string& Valor) {
    if (Valor == FDadosPFX) return;
    FDadosPFX = Valor;
    if (Valor.empty()) return;
    // Bytes given directly replace the other three sources, the address included; URLPFX is tried
    // before DadosPFX and would otherwise win at the next load.
    FArquivoPFX.clear();
    FURLPFX.clear();
    FNumeroSerie.clear();
    DescarregarCertificado();
}

void TDFeSSL::SetURLPFX(const std::string& Valor) {
    if (Valor == FURLPFX) return;
    FURLPFX = Valor;
    if (Valor.empty()) return;
    // ArquivoPFX is left alone on purpose of the pairing kept in SetArquivoPFX: a file may stand
    // beside an address as its local copy, and setting either one must not erase the other.
    FNumeroSerie.clear();
    FDadosPFX.clear();
    DescarregarCertificado();
}

void TDFeSSL::SetNumeroSerie(const std::string& Valor) {
    // The comparison uses the text as given, while the stored form has no spaces and is upper
    // case: "0a 1b" is kept as "0A1B". A text of spaces ends up empty and returns below without
    // touching the other sources.
    if (Valor == FNumeroSerie) return;
    std::string semBrancos;
    for (char c : Valor)
        if (c != ' ') semBrancos += c;
    FNumeroSerie = Trim(UpperCase(semBrancos));
    if (FNumeroSerie.empty()) return;
    FArquivoPFX.clear();
    FDadosPFX.clear();
    FURLPFX.clear();
    DescarregarCertificado();
}

void TDFeSSL::SetSenha(const std::string& Valor) {
    // The same password again keeps the certificate loaded. Unlike the source setters, a change to
    // an empty password unloads too, since the certificate was opened with the former one.
    if (Valor == Senha()) return;
    TDFeSSLConf::SetSenha(Valor);
    DescarregarCertificado();
}

std::string TDFeSSL::Assinar(const std::string& ConteudoXML, const std::string& docElement,
                             const std::string& infElement, const std::string& SignatureNode,
                             const std::string& SelectionNamespaces, const std::string& IdSignature,
                             const std::string& IdAttr) {
    // Taken from the input before signing, because the back-end may return the text with its
    // declaration missing or written differently. It stays empty when the input does not declare
    // UTF-8, which turns off the restoring step at the end.
    const std::string declaracao = DeclaraUTF8(ConteudoXML) ? Declaracao(ConteudoXML) : "";
    std::string resultado;
    bool assinadoPeloGancho = false;
    if (AntesDeAssinar) {
        // The hook gets a copy so that a comparison can tell whether it signed. An unchanged copy
        // leads on to the normal back-end; a changed one is returned exactly as the hook left it,
        // without the declaration being restored.
        std::string copia = ConteudoXML;
        AntesDeAssinar(copia, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
        if (copia != ConteudoXML) {
            resultado = std::move(copia);
            assinadoPeloGancho = true;
        }
    }
    if (assinadoPeloGancho) return resultado;
    resultado = FSSLXmlSignClass->Assinar(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces,
                                          IdSignature, IdAttr);
    // Three outcomes: a result without a declaration gets the original in front, a different one
    // is replaced by the original, and an equal one is left untouched.
    if (!declaracao.empty()) {
        const std::string atual = Declaracao(resultado);
        if (atual.empty())
            resultado = declaracao + resultado;
        else if (atual != declaracao)
            resultado = StringReplace(resultado, atual, declaracao, false);
    }
    return resultado;
}

bool TDFeSSL::Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro) {
    MsgErro.clear();
    if (ArqSchema.empty()) throw VIVOvOVaRuruvizir("Arquivo de Schema não especificado");
    // With the error code, a path that cannot be examined gives false instead of a filesystem
    // exception, so it ends in the same "Não encontrado" error. A missing schema raises; the
    // return value is left for the verdict of the back-end.
    std::error_code ec;
    if (!std::filesystem::exists(ArqSchema, ec))
        throw VIVOvOVaRuruvizir("Arquivo \r\n" + ArqSchema + "\r\nNão encontrado");
    return FSSLXmlSignClass->Validar(ConteudoXML, ArqSchema, MsgErro);
}

bool TDFeSSL::VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, const std::string& infElement,
                                  const std::string& SignatureNode, const std::string& SelectionNamespaces,
                                  const std::string& IdSignature, const std::string& IdAttr) {
    MsgErro.clear();
    std::string digest;
    return FSSLXmlSignClass->VerificarAssinatura(ConteudoXML, MsgErro, digest, infElement, SignatureNode,
                                                 SelectionNamespaces, IdSignature, IdAttr);
}

std::string TDFeSSL::DigestDaAssinaturaValida(const std::string& ConteudoXML, std::string& MsgErro,
                                              const std::string& infElement) {
    MsgErro.clear();
    std::string digest;
    // The four empty texts equal the defaults of VerificarAssinatura, so both methods check the
    // same signature for a given infElement. The verdict is not returned: callers tell a valid
    // signature by a digest that is not empty.
    FSSLXmlSignClass->VerificarAssinatura(ConteudoXML, MsgErro, digest, infElement, "", "", "", "");
    return digest;
}

std::string TDFeSSL::Enviar(const std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                            const std::string& AMimeType, const std::string& AAuthorizationHeader) {
    if (UseCertificateHTTP) try {
            // Loading happens before the send lock is taken. A failure is raised again marked with
            // the Certificado stage, so a caller can tell it from a failure at the authority;
            // EAbort is caught first so that a cancellation passes through unchanged.
            CarregarCertificadoSeNecessario();
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            throw EFalhaComunicacaoDFe(e.what(), TEtapaFalhaDFe::Certificado);
        }
    const std::string mimeType = AMimeType.empty() ? "application/soap+xml; charset=utf-8" : AMimeType;
    // Must branch before the lock below: the worker takes this same mutex, and a caller that held
    // it while waiting would keep the worker from sending until the deadline passed.
    if (TimeOutPorThread) return EnviarPorThread(ConteudoXML, AURL, ASoapAction, mimeType, AAuthorizationHeader);
    std::lock_guard<std::timed_mutex> trava(FHttpSendCriticalSection);
    return FSSLHttpClass->Enviar(ConteudoXML, AURL, ASoapAction, mimeType, AAuthorizationHeader);
}

// The worker sends with a back-end of its own (of the current kind), under the facade's send lock. The
// deadline counts from this call, in milliseconds. Past it the worker is aborted, which cuts a running request
// at once and keeps one that has not begun from ever beginning, and the worker is joined before the time-out
// is reported: no send of this facade outlives the call, so none can run on after the facade is gone.
std::string TDFeSSL::EnviarPorThread(const std::string& ConteudoXML, const std::string& AURL,
                                     const std::string& ASoapAction, const std::string& AMimeType,
                                     const std::string& AAuthorizationHeader) {
    // A negative TimeOut counts as 0, making the deadline the present moment. The steady clock
    // keeps the wait right when the system time is changed; a TimeOut of 5000 ends five seconds
    // from here, including any wait for the lock.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, TimeOut));
    // Declared outside the block so that they outlive the worker, whose end at the closing brace
    // comes before either text is judged.
    std::string resposta, mensagem;
    {
        TDFeSendThread envio(CriarSSLHttpClass(FSSLHttpLib), FHttpSendCriticalSection, ConteudoXML, AURL, ASoapAction,
                             AMimeType, AAuthorizationHeader);
        if (envio.EsperarAte(limite)) {
            resposta = envio.Response();
            mensagem = envio.ExceptMessage();
        } else {
            envio.Abort();
        }
    }
    if (!mensagem.empty()) throw VIVOvOVaRuruvizir("Erro na thread de envio: " + mensagem);
    // After an abort both texts are still empty, which leads here. A worker that finished with
    // neither a reply nor a message is reported the same way.
    if (resposta.empty())
        throw EFalhaComunicacaoDFe("Timeout - Não foi possível obter a resposta do servidor",
                                   TEtapaFalhaDFe::Autoridade);
    return resposta;
}

void TDFeSSL::HTTPMethod(const std::string& AMethod, const std::string& AURL) {
    // Unlike in Enviar, a certificate failure leaves here as it was raised, without the
    // communication exception around it. The back-end is not cleared either, so request data
    // placed in it beforehand is kept for this call.
    if (UseCertificateHTTP) CarregarCertificadoSeNecessario();
    std::lock_guard<std::timed_mutex> trava(FHttpSendCriticalSection);
    FSSLHttpClass->HTTPMethod(AMethod, AURL);
}

std::string TDFeSSL::HTTPGet(const std::string& AURL) {
    if (UseCertificateHTTP) CarregarCertificadoSeNecessario();
    std::lock_guard<std::timed_mutex> trava(FHttpSendCriticalSection);
    // Clearing inside the lock keeps one request from wiping the state of another still running.
    // The reply is copied into the return value before the lock is released.
    FSSLHttpClass->Clear();
    FSSLHttpClass->HTTPMethod("GET", AURL);
    return FSSLHttpClass->DataResp;
}

std::string TDFeSSL::HTTPPost(const std::string& ADataToSend, const std::string& AURL) {
    if (UseCertificateHTTP) CarregarCertificadoSeNecessario();
    std::lock_guard<std::timed_mutex> trava(FHttpSendCriticalSection);
    FSSLHttpClass->Clear();
    // Set after Clear, so that the clearing cannot take the new body with it.
    FSSLHttpClass->DataReq = ADataToSend;
    FSSLHttpClass->HTTPMethod("POST", AURL);
    return FSSLHttpClass->DataResp;
}

std::string TDFeSSL::CalcHash(std::istream* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina) {
    VerificarStream(AStream);
    // The back-end gives raw bytes, whether digest or signature, and the output form is applied
    // afterwards. A 20-byte SHA-1 digest becomes 40 hexadecimal or 28 Base64 characters.
    const std::string bytes = FSSLCryptClass->CalcHash(*AStream, Digest, Assina);
    switch (ModoSaida) {
        case outHexa:
            return Hexa(bytes);
        case outBase64:
            return Trim(CodificarBase64(bytes));
        default:
            return bytes;
    }
}

std::string TDFeSSL::CalcHash(const std::string& BinaryString, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina) {
    // The text and list overloads end in the stream one, so an empty text raises "Stream vazio"
    // instead of giving the digest of nothing.
    std::istringstream stream(BinaryString);
    return CalcHash(&stream, Digest, ModoSaida, Assina);
}

std::string TDFeSSL::CalcHash(const TStringList& AStringList, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina) {
    return CalcHash(AStringList.Text(), Digest, ModoSaida, Assina);
}

std::string TDFeSSL::CalcHashArquivo(const std::string& NomeArquivo, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                                     bool Assina) {
    // Binary mode keeps line ends from being translated, which would change the digest. Whatever
    // stops the file from opening is reported as not found.
    std::ifstream arquivo(NomeArquivo, std::ios::binary);
    if (!arquivo) throw VIVOvOVaRuruvizir("Arquivo: " + NomeArquivo + " não encontrado");
    return CalcHash(&arquivo, Digest, ModoSaida, Assina);
}

bool TDFeSSL::ValidarHash(std::istream* AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) {
    // The stream is judged before the hash, and is left at its start for the back-end to read. An
    // empty hash raises, so false is kept for a hash that was really compared.
    VerificarStream(AStream);
    if (Hash.empty()) throw VIVOvOVaRuruvizir("Hash vazio");
    return FSSLCryptClass->ValidarHash(*AStream, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const std::string& SourceString, TSSLDgst Digest, const std::string& Hash, bool Assinado) {
    std::istringstream stream(SourceString);
    return ValidarHash(&stream, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const TStringList& AStringList, TSSLDgst Digest, const std::string& Hash, bool Assinado) {
    return ValidarHash(AStringList.Text(), Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarAssinaturaComCertificado(const std::string& Dados, TSSLDgst Digest, const std::string& Assinatura,
                                              const std::string& CertificadoBase64) {
    return FSSLCryptClass->ValidarAssinaturaComCertificado(Dados, Digest, Assinatura, CertificadoBase64);
}

std::string TDFeSSL::CalcHMAC(const std::string& BinaryString, const std::string& AKey, TSSLDgst Digest) {
    return FSSLCryptClass->CalcHMAC(BinaryString, AKey, Digest);
}

void TDFeSSL::CarregarCertificado() { FSSLCryptClass->CarregarCertificado(); }

void TDFeSSL::CarregarCertificadoSeNecessario() { FSSLCryptClass->CarregarCertificadoSeNecessario(); }

void TDFeSSL::DescarregarCertificado() {
    // The pointer is null while a back-end is being replaced, since reset clears it before
    // destroying the old object; an unload asked for at that moment does nothing.
    if (FSSLCryptClass) FSSLCryptClass->DescarregarCertificado();
}

void TDFeSSL::LerCertificadosStore() { FSSLCryptClass->LerCertificadosStore(); }

std::string TDFeSSL::SelecionarCertificado() {
    const std::string serie = FSSLCryptClass->SelecionarCertificado();
    // An empty serial number means the choice was cancelled, and no load is attempted.
    if (!serie.empty()) CarregarCertificado();
    return serie;
}

bool TDFeSSL::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
    // Unloads before looking at the input, so an empty or unusable text still leaves the former
    // certificate unloaded.
    DescarregarCertificado();
    if (DadosX509Base64.empty()) return false;
    return FSSLCryptClass->CarregarCertificadoPublico(DadosX509Base64);
}

void TDFeSSL::ValidarCNPJCertificado(const std::string& CNPJDocumento) {
    const std::string documento = SoDigitos(CNPJDocumento);
    // Fourteen digits mark a CNPJ; a CPF has eleven and ends the check here, as does an empty
    // text. The same test on the certificate follows, so the check digits of the document are
    // verified only when both sides carry a CNPJ.
    if (documento.size() != 14) return;
    const std::string certificado = SoDigitos(CertCNPJ());
    if (certificado.size() != 14) return;
    if (const std::string erro = MensagemErroCNPJ(documento); !erro.empty())
        throw VIVOvOVaRuruvizir("Erro CNPJ Documento: " + erro);
    // The first eight digits name the company and the next four the branch: 11222333000181 passes
    // with a certificate of 11222333000262, because both begin with 11222333.
    if (documento.substr(0, 8) != certificado.substr(0, 8))
        throw VIVOvOVaRuruvizir("O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
}
