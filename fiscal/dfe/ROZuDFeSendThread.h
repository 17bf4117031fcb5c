#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "fiscal/dfe/ROZuDFeSSLHttp.h"

// One send of the facade run on a worker thread, so that the caller can give up on it at a deadline. The worker
// waits for the facade's send lock (the sends of one facade never overlap), sends through its own HTTP back-end
// (which it owns; the facade outlives it) and keeps the reply or the failure's message.
//
// Abort: a send that has not begun never begins; a running one is cut at once. Destroying the object aborts a
// send still running and waits for the thread, so no worker ever outlives its send thread object.
class TDFeSendThread {
public:
    // "TDFeSendThread, parâmetros inválidos" without a back-end, body or URL. Starts the worker at once.
    TDFeSendThread(std::unique_ptr<TDFeSSLHttpClass> SSLHttp, std::timed_mutex& SecaoEnvio,
                   const std::string& AConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                   const std::string& AMimeType, const std::string& AAuthorizationHeader = "");
    ~TDFeSendThread();
    TDFeSendThread(const TDFeSendThread&) = delete;
    TDFeSendThread& operator=(const TDFeSendThread&) = delete;

    // Waits until the send is done or the moment has come; true when it is done.
    bool EsperarAte(std::chrono::steady_clock::time_point Limite);
    bool Done() const;
    void Abort();

    std::string Response() const;
    std::string ExceptMessage() const;

private:
    void Run();
    void Terminar(std::string Resposta, std::string Mensagem);

    std::unique_ptr<TDFeSSLHttpClass> FSSLHttp;
    std::timed_mutex& FSecaoEnvio;
    const std::string FConteudoXML, FURL, FSoapAction, FMimeType, FAuthorizationHeader;

    mutable std::mutex FEstado;
    std::condition_variable FFim;
    bool FIniciado = false;  // the request was handed to the back-end
    bool FAbortado = false;
    bool FTerminado = false;
    std::string FResponse, FExceptMessage;
    std::thread FThread;  // last: it starts once everything above is in place
};
