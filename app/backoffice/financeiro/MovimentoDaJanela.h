#pragma once

#include <functional>
#include <string>

#include <QVariant>

class QDialog;
class QLabel;
class Tfrmmodule;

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
    // As the window is shown: the movement current in tbllancamento, as stored (null: none); the caption names it,
    // its CT-e and its party ("MOVIMENTO 11 - CT-e 12 - TRANSPORTES SERRA").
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
