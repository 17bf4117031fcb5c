/*
 * Runs a pocket calculator whose display text is itself the current operand. Button clicks and key
 * presses both become a key caption and meet in Executar, which picks the handler. An operator
 * first carries out the pending operation on acumulador_ and the display, then becomes the pending
 * one: in 2 + 3 = the addition happens when = arrives. entrada_ tells whether the next digit
 * starts a number or extends it, and nadaDigitado_ holds operators back until something was
 * entered.
 */
#include "app/backoffice/comum/FCalculadora.h"

#include <cmath>
#include <stdexcept>

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "app/base/Prompter.h"
#include "platform/rtl/ConfiguracaoFormato.h"

namespace {

// The keys: caption, object name, hint's first line, the keyboard shortcut named on its second line (none for
// the digits), and place in the grid.
struct TTeclaCalculadora {
    // Both the button's caption and the key name Executar compares, so a change here needs the
    // same change there and in TeclaDoTeclado.
    const char* Texto;
    const char* Nome;
    const char* Dica;
    const char* Atalho;
    // Linha counts from the row below the display, and Altura may be left out for a key one row
    // high.
    int Linha, Coluna, Largura, Altura = 1;
};

constexpr TTeclaCalculadora Teclas[] = {
    {"Backspace", "btnBackspace", "Exclui o último dígito.", "BACKSPACE", 0, 0, 2},
    {"CE", "btnCE", "Limpa o número exibido.", "E ou e", 0, 2, 1},
    {"C", "btnC", "Limpa cálculo atual.", "C ou c", 0, 3, 1},
    {"+/-", "btnSinal", "Altera sinal do número exibido.", "\\", 0, 4, 1},
    {"7", "btn7", nullptr, nullptr, 1, 0, 1},
    {"8", "btn8", nullptr, nullptr, 1, 1, 1},
    {"9", "btn9", nullptr, nullptr, 1, 2, 1},
    {"/", "btnDivisao", "Operação de Divisão.", "/", 1, 3, 1},
    {"V", "btnRaiz", "Calcula a Raiz Quadrada do número exibido.", "S ou s", 1, 4, 1},
    {"4", "btn4", nullptr, nullptr, 2, 0, 1},
    {"5", "btn5", nullptr, nullptr, 2, 1, 1},
    {"6", "btn6", nullptr, nullptr, 2, 2, 1},
    {"*", "btnMultiplicacao", "Operação de Multiplicação.", "*", 2, 3, 1},
    {"%", "btnPorcentagem", "Operações com Porcentagem.", "P ou p", 2, 4, 1},
    {"1", "btn1", nullptr, nullptr, 3, 0, 1},
    {"2", "btn2", nullptr, nullptr, 3, 1, 1},
    {"3", "btn3", nullptr, nullptr, 3, 2, 1},
    {"-", "btnSubtracao", "Operação de Subtração.", "-", 3, 3, 1},
    {"=", "btnIgual", "Efetua a útima operação.", "ENTER ou =", 3, 4, 1, 2},
    {"0", "btn0", nullptr, nullptr, 4, 0, 2},
    {",", "btnVirgula", "Insere ponto flutuante.", ". ou ,", 4, 2, 1},
    {"+", "btnSoma", "Operação de Adição.", "+", 4, 3, 1},
};

// What the extended arithmetic cannot give a number for (0 / 0, the root of a negative number).
[[noreturn]] void OperacaoInvalida() { throw std::domain_error("Operação de ponto flutuante inválida."); }

// The key a typed character or key stands for; empty when the keyboard has no key there.
QString TeclaDoTeclado(const QKeyEvent* Evento) {
    // These keys are matched by code because their text is a control character, which the
    // character switch below does not know.
    switch (Evento->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return "=";
        case Qt::Key_Backspace:
            return "Backspace";
        default:
            break;
    }
    const QString texto = Evento->text();
    // Keys such as Shift or the arrows carry no text and end here.
    if (texto.size() != 1) return {};
    const QChar c = texto[0];
    if (c.isDigit()) return QString(c);
    // Upper-casing lets "c" and "C" share a case and leaves the symbols unchanged.
    switch (c.toUpper().unicode()) {
        case '+':
        case '-':
        case '*':
        case '/':
        case '=':
            return QString(c);
        // Comma and point both give the comma key, so either one types the decimal separator.
        case ',':
        case '.':
            return ",";
        case 'C':
            return "C";
        case 'E':
            return "CE";
        case 'S':
            return "V";
        case 'P':
            return "%";
        case '\\':
            return "+/-";
        default:
            return {};
    }
}

}  // namespace

Tfrmcalculadora::Tfrmcalculadora(QWidget* Dono)
    : QWidget(Dono, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmcalculadora");
    setWindowTitle("Calculadora");
    // The window deletes itself on closing, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The buttons refuse the focus, so the window must accept it for keyPressEvent to be reached.
    setFocusPolicy(Qt::StrongFocus);
    Montar();
    adjustSize();
    // Centring uses the window's size, so adjustSize has to run before it.
    const QRect tela = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    move(tela.center() - rect().center());
}

void Tfrmcalculadora::Montar() {
    auto* grade = new QGridLayout(this);
    Panel1 = new QLabel("0", this);
    Panel1->setObjectName("Panel1");
    Panel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setMinimumHeight(32);
    QFont fonte = Panel1->font();
    fonte.setPointSize(fonte.pointSize() + 4);
    Panel1->setFont(fonte);
    grade->addWidget(Panel1, 0, 0, 1, 5);
    for (const TTeclaCalculadora& t : Teclas) {
        auto* botao = new QPushButton(QString::fromUtf8(t.Texto), this);
        botao->setObjectName(t.Nome);
        botao->setFocusPolicy(Qt::NoFocus);  // the keys are the window's: see keyPressEvent
        botao->setMinimumSize(44, 32);
        botao->setToolTip(t.Dica ? QString::fromUtf8(t.Dica) + "\nAtalho: " + QString::fromUtf8(t.Atalho)
                                 : QString::fromUtf8("Coloca o número %1 no ").arg(t.Texto));
        // A copy per button, captured by value, because the click comes long after the loop.
        const QString tecla = QString::fromUtf8(t.Texto);
        connect(botao, &QPushButton::clicked, this, [this, tecla] { Pressionar(tecla); });
        grade->addWidget(botao, t.Linha + 1, t.Coluna, t.Altura, t.Largura);
        // Push buttons keep a fixed height by default; this lets the "=" key fill both of its
        // rows.
        if (t.Altura > 1) botao->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    }
}

// Clicks pass false for DoTeclado, which matters only to the operators.
void Tfrmcalculadora::Pressionar(const QString& Tecla) { Executar(Tecla, false); }

QString Tfrmcalculadora::Visor() const { return Panel1->text(); }

void Tfrmcalculadora::keyPressEvent(QKeyEvent* Evento) {
    if (Evento->key() == Qt::Key_Escape) {
        close();
        return;
    }
    const QString tecla = TeclaDoTeclado(Evento);
    if (tecla.isEmpty()) return;  // any other character is dropped
    Executar(tecla, true);
}

// A key that has no result leaves the error box and the state it had before.
void Tfrmcalculadora::Executar(const QString& Tecla, bool DoTeclado) {
    try {
        // The length test comes first, so the index is valid and longer names such as "CE" go on
        // to the comparisons.
        if (Tecla.size() == 1 && Tecla[0].isDigit())
            Digito(Tecla[0]);
        else if (Tecla == ",")
            Virgula();
        else if (Tecla == "+")
            Operador(TOperacao::Soma, DoTeclado);
        else if (Tecla == "-")
            Operador(TOperacao::Subtracao, DoTeclado);
        else if (Tecla == "*")
            Operador(TOperacao::Multiplicacao, DoTeclado);
        else if (Tecla == "/")
            Operador(TOperacao::Divisao, DoTeclado);
        else if (Tecla == "=")
            Operador(TOperacao::Igual, DoTeclado);
        else if (Tecla == "V")
            RaizQuadrada();
        else if (Tecla == "%")
            Porcentagem();
        else if (Tecla == "+/-")
            Sinal();
        else if (Tecla == "Backspace")
            Apagar();
        else if (Tecla == "CE")
            LimparEntrada();
        else if (Tecla == "C")
            Limpar();
    } catch (const std::exception& e) {
        Prompter().Erro(e.what());
    }
}

void Tfrmcalculadora::Digito(QChar D) {
    // A lone 0 is replaced, so 0 and 7 give 7 instead of 07. After an operator the result on
    // display is replaced too; otherwise the digit is appended.
    if (entrada_ == TEntrada::NovoNumero || (entrada_ == TEntrada::Digitando && Visor() == "0"))
        Panel1->setText(QString(D));
    else
        Panel1->setText(Visor() + D);
    entrada_ = TEntrada::Digitando;
    nadaDigitado_ = false;
}

void Tfrmcalculadora::Virgula() {
    // A number holds one comma; a second one beeps and changes nothing.
    if (Visor().contains(',')) {
        Prompter().Bipe();
        return;
    }
    entrada_ = TEntrada::Decimal;
    Panel1->setText(Visor() + ',');
    nadaDigitado_ = false;
}

// A second operator in a row only replaces the pending one, except from the keyboard, which computes anyway.
void Tfrmcalculadora::Operador(TOperacao Operacao, bool DoTeclado) {
    if (nadaDigitado_) {
        Prompter().Bipe();
        return;
    }
    // After an operator button the display already shows the accumulator, so only the pending
    // operation changes: 2 + * 4 = gives 8 by mouse. From the keyboard, 2 + + adds the displayed 2
    // to the accumulator and shows 4.
    if (entrada_ != TEntrada::NovoNumero || DoTeclado) Calcular();
    entrada_ = TEntrada::NovoNumero;
    pendente_ = Operacao;
}

void Tfrmcalculadora::Calcular() {
    const long double valor = ValorVisor();
    // The result goes to a local first, so an operation that throws leaves acumulador_ untouched.
    long double resultado = acumulador_;
    switch (pendente_) {
        // With nothing pending the number is added, which after C means 0 plus the number, that
        // is, the number itself.
        case TOperacao::Nenhuma:
        case TOperacao::Soma:
            resultado = acumulador_ + valor;
            break;
        case TOperacao::Subtracao:
            resultado = acumulador_ - valor;
            break;
        case TOperacao::Multiplicacao:
            resultado = acumulador_ * valor;
            break;
        case TOperacao::Divisao:
            // Zero as divisor has two outcomes. 0 / 0 throws; 7 / 0 resets accumulator and display
            // to 0, tells the user and returns normally, so the caller still stores its new
            // operator.
            if (valor == 0) {
                if (acumulador_ == 0) OperacaoInvalida();
                acumulador_ = 0;
                MostrarAcumulador();
                Prompter().Mensagem("Divisão por Zero !");
                Prompter().Bipe();
                return;
            }
            resultado = acumulador_ / valor;
            break;
        case TOperacao::Raiz:
            if (valor < 0) OperacaoInvalida();
            // Only the display counts here: 9 gives 3, and that replaces the accumulator.
            resultado = std::sqrt(valor);
            break;
        case TOperacao::Igual:
            // After = the display becomes the accumulator, so typing a new number starts a fresh
            // calculation.
            resultado = valor;
            break;
        // The accumulator already holds the root or the percentage; it is only shown again.
        case TOperacao::AposRaiz:
        case TOperacao::AposPorcento:
            break;
    }
    // Catches overflow to infinity as well as results that are not a number.
    if (!std::isfinite(resultado)) OperacaoInvalida();
    acumulador_ = resultado;
    MostrarAcumulador();
}

// The root shown stays open for typing: a digit is appended to it, and the next operator computes nothing first.
void Tfrmcalculadora::RaizQuadrada() {
    if (!nadaDigitado_) {
        entrada_ = TEntrada::NovoNumero;
        pendente_ = TOperacao::Raiz;
        Calcular();
    }
    entrada_ = TEntrada::Digitando;
    pendente_ = TOperacao::AposRaiz;
}

void Tfrmcalculadora::Porcentagem() {
    if (nadaDigitado_) {
        Prompter().Bipe();
        return;
    }
    // The percentage is taken of the accumulator, whatever operator was pending: 200 + 10 % first
    // shows 0,1, then multiplies and shows 20.
    Panel1->setText(QString::fromStdString(DecimalParaTextoSistema(static_cast<double>(ValorVisor() / 100))));
    pendente_ = TOperacao::Multiplicacao;
    Calcular();
    entrada_ = TEntrada::Digitando;
    // Keeps the next operator from multiplying again, since this state leaves the accumulator as
    // it is.
    pendente_ = TOperacao::AposPorcento;
}

void Tfrmcalculadora::Sinal() {
    const QString visor = Visor();
    // The sign is edited as text: 5 becomes -5 and back again, while a plain 0 only beeps.
    if (visor == "0")
        Prompter().Bipe();
    else if (visor.contains('-'))
        Panel1->setText(visor.mid(1));
    else
        Panel1->setText('-' + visor);
}

void Tfrmcalculadora::Apagar() {
    const QString visor = Visor();
    // The last remaining character gives way to 0, so the display is not left empty; 12 becomes 1,
    // then 0.
    if (visor.size() < 2) {
        Panel1->setText("0");
        Prompter().Bipe();
    } else {
        Panel1->setText(visor.left(visor.size() - 1));
    }
}

// The accumulator stays: the next number entered is added to it.
void Tfrmcalculadora::LimparEntrada() {
    entrada_ = TEntrada::Digitando;
    // The pending operator is dropped with the number: 5 + 3 CE 4 = gives 9, from the kept 5 plus
    // 4.
    pendente_ = TOperacao::Nenhuma;
    Panel1->setText("0");
}

void Tfrmcalculadora::Limpar() {
    entrada_ = TEntrada::Digitando;
    acumulador_ = 0;
    pendente_ = TOperacao::Nenhuma;
    // Operators and % beep again until a digit or a comma is entered.
    nadaDigitado_ = true;
    Panel1->setText("0");
}

// Reads the display in the same system format that MostrarAcumulador writes, so a shown result can
// serve as the next operand.
long double Tfrmcalculadora::ValorVisor() const { return TextoParaDecimalSistema(Visor().toStdString()); }

void Tfrmcalculadora::MostrarAcumulador() {
    // Only the text goes through double; acumulador_ itself keeps its long double precision.
    Panel1->setText(QString::fromStdString(DecimalParaTextoSistema(static_cast<double>(acumulador_))));
}
