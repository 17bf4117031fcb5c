#include "app/cte/nota.h"

#include <QPlainTextEdit>

#include "app/base/ArquivosEstacao.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ConfiguracaoFormato.h"

std::string Tfrmnota::ArquivoLog() {
    const TIniEstacao nota(TArquivoEstacao::Nota);
    caminhoTransfXml = nota.Ler(chave::CAMINHOTRANSFXML, caminhoTransfXml);
    transferirXml = nota.Ler(chave::Transferirxml, transferirXml);
    const std::string pasta =
        TransferenciaLigada(transferirXml) ? CaminhoComBarra(caminhoTransfXml) : PastaDoPrograma();
    return pasta + "Numnf.log";
}

void Tfrmnota::Loglocal(const std::string& Linha) { GravarNoLog(ArquivoLog(), Linha); }

// A missing log is created with the line in it (the line of the call that creates the file is kept); only that
// creation may fail towards the caller, as a missing transfer folder must be noticed.
void Tfrmnota::GravarNoLog(const std::string& Arquivo, const std::string& Linha) {
    const std::string bytes = Utf8ParaAnsi(Linha);
    if (!ArquivoExiste(Arquivo)) {
        GravarArquivoTexto(Arquivo, bytes, false, true, false);
        return;
    }
    try {
        GravarArquivoTexto(Arquivo, bytes, true, true, false);
    } catch (const std::exception&) {
    }
}

std::string Tfrmnota::CarimboUsuario() const {
    const TDateTime agora = Now();
    return " User " + usuario + " " + DataCurtaSistema(agora) + " " +
           FormatarDataSistema(ConfiguracaoFormato().HoraLonga, agora);
}

void Tfrmnota::RegistrarAcao(const std::string& Acao, const std::string& Numero, const std::string& AcaoMemo) {
    Loglocal(Acao + Numero + CarimboUsuario());
    memousers->appendPlainText(QString::fromStdString((AcaoMemo.empty() ? Acao : AcaoMemo) + Numero + " " + usuario));
}
