#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>

#include "app/base/ComponentesFiscais.h"
#include "app/base/Prompter.h"
#include "app/base/RespostaXml.h"
#include "app/cte/nota.h"
#include "platform/rtl/Arquivos.h"

// Where the fiscal operations report to the window: the mail sender's progress lines in MemoResp and the reply
// viewer of the service buttons.

namespace {

struct TLinhaStatusEmail {
    TMailStatus Status;
    const char* Linha;  // null: only the subject line
};

constexpr TLinhaStatusEmail LinhasStatusEmail[] = {
    {pmsStartProcess, "Iniciando processo de envio."},
    {pmsConfigHeaders, "Configurando o cabeçalho do e-mail."},
    {pmsAddingMimeParts, nullptr},
    {pmsLoginSMTP, "Logando no servidor de e-mail."},
    {pmsStartSends, "Iniciando os envios."},
    {pmsSendTo, "Processando lista de destinatários."},
    {pmsSendCC, "Processando lista CC."},
    {pmsSendBCC, "Processando lista BCC."},
    {pmsSendReplyTo, "Processando lista ReplyTo."},
    {pmsSendData, "Enviando dados."},
    {pmsLogoutSMTP, "Fazendo Logout no servidor de e-mail."},
    {pmsDone, "Terminando e limpando."},
    {pmsError, nullptr},
};

void Linha(QPlainTextEdit* Memo, const std::string& Texto) { Memo->appendPlainText(QString::fromStdString(Texto)); }

}  // namespace

// The handlers run on the main thread, also for a send in the background (the clone's events are queued there);
// a window gone by then receives nothing.
void Tfrmnota::LigarEventosEmail() {
    QPointer<Tfrmnota> janela(this);
    TROZuMail& mail = ROZuMail();
    mail.OnBeforeMailProcess = [janela](TROZuMail& Mail) {
        if (janela) Linha(janela->MemoResp, "Antes de Enviar o email: " + Mail.Subject);
    };
    mail.OnMailProcess = [janela](TROZuMail& Mail, TMailStatus Status) {
        if (!janela) return;
        for (const TLinhaStatusEmail& l : LinhasStatusEmail)
            if (l.Status == Status && l.Linha) Linha(janela->MemoResp, l.Linha);
        Linha(janela->MemoResp, "   " + Mail.Subject);
        QApplication::processEvents();  // the window repaints during a send
    };
    mail.OnAfterMailProcess = [janela](TROZuMail& Mail) {
        if (janela) Linha(janela->MemoResp, "Depois de Enviar o email: " + Mail.Subject);
    };
    mail.OnMailException = [janela](TROZuMail& Mail, const std::exception& E, bool& ThrowIt) {
        if (!janela) return;
        Prompter().Mensagem(E.what());
        ThrowIt = false;
        Linha(janela->MemoResp, "*** Erro ao Enviar o email: " + Mail.Subject);
    };
}

void Tfrmnota::ExibirXML(const std::string& Texto, QPlainTextEdit* Navegador) {
    Navegador->setPlainText(QString::fromStdString(LerArquivoTexto(GravarRespostaXml(Texto))));
    if (ROZuCTe1().Conhecimentos().Count() > 0)
        Linha(MemoResp, "Empresa: " + ROZuCTe1().Conhecimentos().Items(0).CTe.emit.xNome);
}
