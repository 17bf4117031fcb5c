#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The calculator "Calculadora": four operations, square root, percentage, sign, backspace and the two clear keys,
// on an accumulator of extended precision. Numbers are read from and written to the display with the
// workstation's decimal separator (a comma by default; the comma key types ","), results with at most 15
// significant digits. Refused keys beep through the prompter; a division by zero shows "Divisão por Zero !" and
// leaves 0, and an operation without a result (0 / 0, the root of a negative number) shows the error box and
// keeps the accumulator.
//
// A top-level window made anew by each opener, with only a close box, centred on the screen; it deletes itself
// when closed, and a new one starts from zero. Keys work as the hints say: digits, ",", ".", the operators,
// Enter (=), Backspace, C, E (CE), S (root), P (%), "\" (sign); Esc closes.
class Tfrmcalculadora : public QWidget {
public:
    explicit Tfrmcalculadora(QWidget* Dono);

    // Presses the button of that caption ("0" to "9", ",", "+", "-", "*", "/", "=", "%", "V", "+/-",
    // "Backspace", "CE", "C").
    void Pressionar(const QString& Tecla);
    QString Visor() const;

protected:
    void keyPressEvent(QKeyEvent* Evento) override;

private:
    enum class TOperacao { Nenhuma, Soma, Subtracao, Multiplicacao, Divisao, Raiz, Igual, AposRaiz, AposPorcento };
    enum class TEntrada { Digitando, NovoNumero, Decimal };

    void Montar();
    void Executar(const QString& Tecla, bool DoTeclado);
    void Digito(QChar D);
    void Virgula();
    void Operador(TOperacao Operacao, bool DoTeclado);
    void Calcular();
    void RaizQuadrada();
    void Porcentagem();
    void Sinal();
    void Apagar();
    void LimparEntrada();
    void Limpar();
    long double ValorVisor() const;
    void MostrarAcumulador();

    QLabel* Panel1;
    long double acumulador_ = 0;
    TOperacao pendente_ = TOperacao::Nenhuma;
    TEntrada entrada_ = TEntrada::Digitando;
    bool nadaDigitado_ = true;
};
