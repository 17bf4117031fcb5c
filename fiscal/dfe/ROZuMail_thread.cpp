// The background send: a clone sent by a worker thread, one at a time in the process, with its events
// delivered on the main thread.
#include "fiscal/dfe/ROZuMail.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "fiscal/dfe/FilaPrincipal.h"
#include "platform/http/ConexaoSmtp.h"
#include "platform/rtl/Excecoes.h"

namespace {

struct TEnviosSegundoPlano {
    std::mutex umPorVez;  // held for the whole of each background send
    std::mutex trava;
    std::condition_variable terminou;
    int ativos = 0;
};

// Never destroyed: a worker may still be finishing when the program's statics go away.
TEnviosSegundoPlano& Envios() {
    static TEnviosSegundoPlano* envios = std::make_unique<TEnviosSegundoPlano>().release();
    return *envios;
}

std::unique_ptr<TROZuMail> ClonarMail(const TROZuMail* Source) {
    if (!Source) throw std::runtime_error("MailToClone not specified");
    auto clone = std::make_unique<TROZuMail>();
    clone->Assign(*Source);
    return clone;
}

}  // namespace

// Sends its clone and frees it. The clone's handlers are replaced by relays that run the saved handlers on
// the main thread (waiting for them); a failure is relayed to OnMailException with ThrowIt preset to false and
// then ends the send quietly, whatever the handler answers.
class TROZuMailThread {
public:
    explicit TROZuMailThread(std::unique_ptr<TROZuMail> Mail) : fMail(std::move(Mail)) {}

    void Execute() {
        fStatus = pmsStartProcess;
        fOnBeforeMailProcess = fMail->OnBeforeMailProcess;
        fOnMailProcess = fMail->OnMailProcess;
        fOnAfterMailProcess = fMail->OnAfterMailProcess;
        fOnMailException = fMail->OnMailException;
        std::lock_guard<std::mutex> umPorVez(Envios().umPorVez);
        fMail->OnBeforeMailProcess = [this](TROZuMail&) { Relayar(fOnBeforeMailProcess); };
        fMail->OnAfterMailProcess = [this](TROZuMail&) { Relayar(fOnAfterMailProcess); };
        fMail->OnMailProcess = [this](TROZuMail&, TMailStatus Status) {
            fStatus = Status;
            if (fOnMailProcess) SincronizarPrincipal([this] { fOnMailProcess(*fMail, fStatus); });
        };
        fMail->OnMailException = [this](TROZuMail&, const std::exception& E, bool& ThrowIt) {
            RelayarFalha(E);
            ThrowIt = false;
        };
        fMail->UseThread = false;
        try {
            fMail->Send(false);
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            // A failure outside the SMTP steps (a handler's own, a character set) is reported the same way.
            try {
                RelayarFalha(e);
            } catch (...) {
            }
        } catch (...) {
        }
        fMail.reset();
    }

private:
    void Relayar(const TROZuOnMailNotify& Handler) {
        if (Handler) SincronizarPrincipal([this, &Handler] { Handler(*fMail); });
    }
    void RelayarFalha(const std::exception& E) {
        if (!fOnMailException) return;
        SincronizarPrincipal([this, &E] {
            bool throwIt = false;
            fOnMailException(*fMail, E, throwIt);
        });
    }

    std::unique_ptr<TROZuMail> fMail;
    TROZuOnMailNotify fOnBeforeMailProcess;
    TROZuOnMailProcess fOnMailProcess;
    TROZuOnMailNotify fOnAfterMailProcess;
    TROZuOnMailException fOnMailException;
    TMailStatus fStatus = pmsStartProcess;
};

void TROZuMail::EnviarEmSegundoPlano() {
    auto tarefa = std::make_unique<TROZuMailThread>(ClonarMail(this));
    TEnviosSegundoPlano& envios = Envios();
    {
        std::lock_guard<std::mutex> guarda(envios.trava);
        ++envios.ativos;
    }
    auto terminar = [&envios] {
        {
            std::lock_guard<std::mutex> guarda(envios.trava);
            --envios.ativos;
        }
        envios.terminou.notify_all();
    };
    try {
        std::thread([tarefa = std::move(tarefa), terminar]() mutable {
            tarefa->Execute();
            tarefa.reset();
            TConexaoSmtp::LiberarEstadoDaThread();
            terminar();
        }).detach();
    } catch (...) {
        terminar();
        throw;
    }
}

bool TROZuMail::AguardarEnviosEmSegundoPlano(int TimeoutMs) {
    TEnviosSegundoPlano& envios = Envios();
    auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    for (;;) {
        ProcessarFilaPrincipal();
        std::unique_lock<std::mutex> guarda(envios.trava);
        if (envios.ativos == 0) return true;
        if (std::chrono::steady_clock::now() >= limite) return false;
        envios.terminou.wait_for(guarda, std::chrono::milliseconds(5));
    }
}
