/*
 * Stands in front of a scripted prompter to find out which dialogs appear while the station's
 * transaction is open. A dialog that is noted goes through Anotar first and then to the script,
 * whose answer is returned unchanged. The script and both connections are held by reference and
 * must outlive this object, whose destructor installs the script again.
 */
#include "app/DialogosEmTransacao.h"

#include "platform/db/ConexaoBanco.h"

TDialogosEmTransacao::TDialogosEmTransacao(TPrompter& Roteiro, TConexaoBanco& Estacao, TConexaoBanco& Observador)
    : roteiro_(Roteiro), estacao_(Estacao), observador_(Observador) {
    DefinirPrompter(this);
}

TDialogosEmTransacao::~TDialogosEmTransacao() { DefinirPrompter(&roteiro_); }

void TDialogosEmTransacao::Mensagem(const std::string& Texto) {
    Anotar(Texto);
    roteiro_.Mensagem(Texto);
}

bool TDialogosEmTransacao::Confirmar(const std::string& Texto) {
    Anotar(Texto);
    return roteiro_.Confirmar(Texto);
}

std::optional<std::string> TDialogosEmTransacao::PerguntarTexto(const std::string& Titulo, const std::string& Rotulo,
                                                                const std::string& Inicial) {
    Anotar(Rotulo);
    return roteiro_.PerguntarTexto(Titulo, Rotulo, Inicial);
}

std::optional<std::string> TDialogosEmTransacao::AbrirArquivo(const std::string& Titulo, const std::string& Pasta,
                                                              const std::string& Filtro, const std::string& Extensao) {
    return roteiro_.AbrirArquivo(Titulo, Pasta, Filtro, Extensao);
}

void TDialogosEmTransacao::Erro(const std::string& Texto) {
    Anotar(Texto);
    roteiro_.Erro(Texto);
}

void TDialogosEmTransacao::Bipe() { roteiro_.Bipe(); }

// The station's session with a transaction open, as the server reports it.
void TDialogosEmTransacao::Anotar(const std::string& Dialogo) {
    // Asked on the station's own connection, since CONNECTION_ID() names the session that runs it.
    const QVariant sessao = estacao_.Consultar("SELECT CONNECTION_ID()").at(0).at(0);
    const bool aberta =
        observador_
            .Consultar("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_mysql_thread_id = ?", {sessao})
            .at(0)
            .at(0)
            .toInt() > 0;
    // Either sign is enough: InnoDB lists a transaction only once it has begun there, while the
    // connection's own state covers one that has touched no table yet.
    if (aberta || estacao_.EmTransacao()) EmTransacao.push_back(Dialogo);
}
