/*
 * Runs one HTTP send on its own thread and keeps its outcome for callers to poll or wait for. The
 * worker first takes the shared send lock, then marks the send as begun, calls the back-end and
 * publishes reply or error text. One state mutex guards the flags and both texts, and is not held
 * during the send itself, so an abort can reach a running request.
 */
#include "fiscal/dfe/ROZuDFeSendThread.h"

#include <exception>

#include "fiscal/xml/ROZuException.h"

namespace {

// How often a worker that waits for the send lock looks whether it was aborted.
constexpr auto IntervaloEsperaSecao = std::chrono::milliseconds(20);

}  // namespace

TDFeSendThread::TDFeSendThread(std::unique_ptr<TDFeSSLHttpClass> SSLHttp, std::timed_mutex& SecaoEnvio,
                               const std::string& AConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                               const std::string& AMimeType, const std::string& AAuthorizationHeader)
    : FSSLHttp(std::move(SSLHttp)),
      FSecaoEnvio(SecaoEnvio),
      FConteudoXML(AConteudoXML),
      FURL(AURL),
      FSoapAction(ASoapAction),
      FMimeType(AMimeType),
      FAuthorizationHeader(AAuthorizationHeader) {
    // Checked before the thread starts, since a throwing constructor runs no destructor to join
    // it.
    if (!FSSLHttp || FConteudoXML.empty() || FURL.empty())
        throw VIVOvOVaRuruvizir("TDFeSendThread, parâmetros inválidos");
    FSSLHttp->SobVigia = true;
    FThread = std::thread(&TDFeSendThread::Run, this);
}

TDFeSendThread::~TDFeSendThread() {
    Abort();
    if (FThread.joinable()) FThread.join();
}

void TDFeSendThread::Run() {
    std::unique_lock<std::timed_mutex> secao(FSecaoEnvio, std::defer_lock);
    while (!secao.try_lock_for(IntervaloEsperaSecao)) {
        std::lock_guard<std::mutex> estado(FEstado);
        if (FAbortado) break;
    }
    {
        std::lock_guard<std::mutex> estado(FEstado);
        // Checking for an abort and setting FIniciado share one lock hold, so Abort either stops
        // the send here or sees it begun and cuts it.
        if (FAbortado || !secao.owns_lock()) {
            FTerminado = true;
            FFim.notify_all();
            return;
        }
        FIniciado = true;
    }
    std::string resposta, mensagem;
    // An exception leaving a thread function would end the process, so failures become text.
    try {
        resposta = FSSLHttp->Enviar(FConteudoXML, FURL, FSoapAction, FMimeType, FAuthorizationHeader);
    } catch (const std::exception& e) {
        mensagem = e.what();
    } catch (...) {
        mensagem = "falha desconhecida";
    }
    // Released before the end is announced, so a caller woken by it doesn't find this worker still
    // holding the send lock.
    secao.unlock();
    Terminar(std::move(resposta), std::move(mensagem));
}

void TDFeSendThread::Terminar(std::string Resposta, std::string Mensagem) {
    std::lock_guard<std::mutex> estado(FEstado);
    FResponse = std::move(Resposta);
    FExceptMessage = std::move(Mensagem);
    FTerminado = true;
    FFim.notify_all();
}

bool TDFeSendThread::EsperarAte(std::chrono::steady_clock::time_point Limite) {
    std::unique_lock<std::mutex> estado(FEstado);
    // The predicate covers spurious wake-ups and a send that ended before the wait began.
    return FFim.wait_until(estado, Limite, [this] { return FTerminado; });
}

bool TDFeSendThread::Done() const {
    std::lock_guard<std::mutex> estado(FEstado);
    return FTerminado;
}

void TDFeSendThread::Abort() {
    std::lock_guard<std::mutex> estado(FEstado);
    if (FTerminado || FAbortado) return;
    FAbortado = true;
    // The back-end's abort holds until the request object is dropped, so a request handed over an instant
    // ago is cut as soon as it starts.
    if (FIniciado) FSSLHttp->Abortar();
}

std::string TDFeSendThread::Response() const {
    std::lock_guard<std::mutex> estado(FEstado);
    // Empty until the send ends, and also after an abort that came before it began.
    return FResponse;
}

std::string TDFeSendThread::ExceptMessage() const {
    std::lock_guard<std::mutex> estado(FEstado);
    return FExceptMessage;
}
