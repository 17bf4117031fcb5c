#pragma once

#include <functional>
#include <string>

#include <QVariant>

class QDialog;
class QLabel;
class TDataSet;
class Tfrmmodule;

// "MOVIMENTO 11 - CT-e 12 - TRANSPORTES SERRA": the movement current in Movimentos (tbllancamento), as the desk's
// windows name it; empty when it stands on none.
std::string NomeDoMovimento(TDataSet& Movimentos);

// Runs Acao, a clerk's action at the finance desk of Modulo (its reading again after a failure included). When it
// fails and the rows read again no longer stand on the movement shown before (that one went elsewhere), the failure
// goes on naming the movement the desk shows now, so that no next click falls on it unseen: "… O CONTROLE FINANCEIRO
// ESTÁ AGORA NO MOVIMENTO 9 - CT-e 9 - TRANSPORTES SERRA." (or "… NÃO ESTÁ MAIS EM NENHUM MOVIMENTO."). Raises what
// Acao raised, of the same kind; a save whose row went (ELinhaExcluida) and an abort go on as they are. Only the
// outermost of nested runs adds it.
void NaMesa(Tfrmmodule& Modulo, const std::function<void()>& Acao);

// The movement a settlement window of the finance desk works on ("BAIXA DE DUPLICATAS", "CANCELAMENTO DE
// DUPLICATAS", "ALTERACAO DE VALORES", "VALOR E DATA"): the one the entry window stands on when the window is shown,
// kept by its number. The window's actions write only on it (baixas::*, checked on the server at the click). A window
// whose data module no longer stands on it (the movement went elsewhere, and the rows read again stand on another)
// closes before the refusal is shown, so that it never lists another movement's instalments in its place.
// Janela, and the caption once given, must outlive the object.
class TMovimentoDaJanela {
public:
    TMovimentoDaJanela(Tfrmmodule& Modulo, QDialog& Janela) : modulo_(Modulo), janela_(Janela) {}

    // The caption of the window that names the movement (none: it names it nowhere).
    void Legendar(QLabel* Legenda) { legenda_ = Legenda; }
    // As the window is shown: the movement current in tbllancamento, as stored (null: none); the caption names it
    // (NomeDoMovimento).
    void Guardar();
    const QVariant& Numero() const { return numero_; }
    // Whether the data module still stands on it.
    bool Atual() const;
    // Runs the window's action, its failure shown in the error box; when the data module no longer stands on the
    // movement by then, the window closes first.
    void Executar(const std::function<void()>& Acao);
    // Once Outra, a window shown over this one, closes, this one closes too when the data module no longer stands on
    // the movement.
    void FecharCom(QDialog& Outra);

private:
    void FecharSeSaiu();

    Tfrmmodule& modulo_;
    QDialog& janela_;
    QLabel* legenda_ = nullptr;
    QVariant numero_;
};
