/*
 * Moves values both ways between Qt controls and the current row of a dataset. Changes of the
 * dataset arrive in Mudou, which has Mostrar refill the control; what the user does arrives in
 * Alterado, which puts the row into editing and calls Escrever. Three flags keep the two
 * directions apart: exibindo_ while the control is filled, escrevendo_ while the dataset is
 * changed from the control, and pendente_ for text the field has not taken yet. The subclasses
 * supply how their kind of control shows, reads and closes.
 */
#include "app/base/ControlesDados.h"

#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTime>

#include "app/base/Prompter.h"
#include "app/base/TextoQt.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Sets a flag for the length of a scope, also when the scope ends by an exception.
class TMarca {
public:
    // The end of the scope writes false, not the former value, so two marks on one flag must not
    // be nested: the inner one would clear it for the outer.
    explicit TMarca(bool& Flag) : flag_(Flag) { flag_ = true; }
    ~TMarca() { flag_ = false; }
    TMarca(const TMarca&) = delete;
    TMarca& operator=(const TMarca&) = delete;

private:
    bool& flag_;
};

// A control closed for want of a row shows the window's background, as a field that takes no typing; opened again it
// shows the usual one.
void MostrarFechado(QWidget& Controle, bool Fechado) {
    QPalette paleta = Controle.palette();
    const QColor fundo = QApplication::palette(&Controle).color(Fechado ? QPalette::Window : QPalette::Base);
    // Mostrar comes through here on every refresh, so a palette that already has the right colour
    // is not set again.
    if (paleta.color(QPalette::Base) == fundo) return;
    paleta.setColor(QPalette::Base, fundo);
    Controle.setPalette(paleta);
}

bool CampoDeTexto(const TFieldDef& Def) { return Def.Tipo == TTipoCampo::ftString || Def.Tipo == TTipoCampo::ftMemo; }

}  // namespace

TCampoDados::TCampoDados(QWidget* Controle, TDataSource& Fonte, std::string Campo)
    : QObject(Controle), fonte_(&Fonte), campo_(std::move(Campo)) {
    // Nothing is shown yet: Exibir is pure virtual and the subclass does not exist at this point,
    // so each subclass calls Mostrar at the end of its own constructor.
    Observar();
}

// The observer holds this object's address and has to be gone before the object is.
TCampoDados::~TCampoDados() { DeixarDeObservar(); }

void TCampoDados::Observar() {
    // The dataset subscribed to is remembered, because the source may point to another one by the
    // time the observer is removed. A source without a dataset is simply not observed.
    observado_ = fonte_->DataSet;
    if (observado_) observador_ = observado_->Observar([this](TMudancaDataSet m, int i) { Mudou(m, i); });
}

void TCampoDados::DeixarDeObservar() {
    if (observado_) observado_->DeixarDeObservar(observador_);
    observado_ = nullptr;
}

void TCampoDados::DefinirFonte(TDataSource& Fonte) {
    // Comes before the change of source, and typed text still pending is dropped rather than
    // written to either source.
    DeixarDeObservar();
    fonte_ = &Fonte;
    pendente_ = false;
    Observar();
    Mostrar();
}

void TCampoDados::Mudou(TMudancaDataSet Mudanca, int Indice) {
    // Notices set off by the control's own Edit or SetAsString stop here; showing the field again
    // could rewrite the text while it is being typed.
    if (escrevendo_) return;
    switch (Mudanca) {
        case TMudancaDataSet::Dados:
            pendente_ = false;  // posted, cancelled or moved: what was typed has gone with it
            Mostrar();
            break;
        case TMudancaDataSet::Campo:
            // The notice gives the field by position, so its name is looked up and compared; a
            // change of another field leaves this control alone.
            if (Indice >= 0 && Indice < observado_->FieldCount() &&
                SameText(observado_->Fields(Indice).FieldName(), campo_))
                Mostrar();
            break;
        case TMudancaDataSet::AntesGravar:
            // Last chance for pending text before the post: a text the field cannot take raises
            // from here.
            Escrever(true);
            break;
        case TMudancaDataSet::Estado:
            break;
    }
}

std::string TextoExibido(const QVariant& Valor, TTipoCampo Tipo) {
    // Null is caught before the conversions, which would turn it into a value: a null number would
    // show as 0.
    if (Valor.isNull()) return {};
    const auto dia = [](QDate d) { return EncodeDate(d.year(), d.month(), d.day()); };
    const auto hora = [](QTime t) { return EncodeTime(t.hour(), t.minute(), t.second(), t.msec()); };
    switch (Tipo) {
        case TTipoCampo::ftFloat:
            return DecimalParaTextoSistema(Valor.toDouble());
        case TTipoCampo::ftDate:
            return DataCurtaSistema(dia(Valor.toDate()));
        case TTipoCampo::ftDateTime: {
            const QDateTime dt = Valor.toDateTime();
            // Date and time are encoded apart and added into one value.
            return DataHoraParaTextoSistema(dia(dt.date()) + hora(dt.time()));
        }
        case TTipoCampo::ftTime:
            return FormatarDataSistema(ConfiguracaoFormato().HoraLonga, hora(Valor.toTime()));
        case TTipoCampo::ftBlob:
            return Valor.toByteArray().toStdString();
        default:
            return Valor.toString().toStdString();
    }
}

std::string TCampoDados::TextoDoCampo(TField Campo) const { return TextoExibido(Campo.Value(), Campo.Def().Tipo); }

void TCampoDados::Mostrar() {
    // QPlainTextEdit signals textChanged for text set by code too; without the mark, a refill
    // would come back through Alterado as typing and start an edit.
    TMarca marca(exibindo_);
    TDataSet* ds = DataSet();
    const bool comLinha = ds && ds->Active() && !ds->IsEmpty();
    // Closing depends on the row alone. With a row but no such field the control stays open and
    // empty, and Alterado undoes what is typed.
    Fechar(!comLinha);
    Exibir(comLinha && ds->IndiceCampo(campo_) >= 0 ? TextoDoCampo(ds->FieldByName(campo_)) : std::string());
}

void TCampoDados::Alterado() {
    if (exibindo_) return;
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || ds->IndiceCampo(campo_) < 0) return Mostrar();
    // A row already being edited or inserted skips this block and goes straight to the writing.
    if (ds->State() == TDataSetState::dsBrowse) {
        if (ds->IsEmpty()) {
            Mostrar();
            return Prompter().Mensagem(SemRegistroParaDigitado);
        }
        if (!fonte_->AutoEdit) return Mostrar();
        try {
            // Keeps the notices of Edit from showing the old value over what was just typed. The
            // mark ends with the try block, before Escrever sets its own on the same flag.
            TMarca marca(escrevendo_);
            ds->Edit();
        } catch (const std::exception&) {
            return Mostrar();
        }
    }
    // Set only once the row can take a value. If SetAsString refuses a lone "-" in a number field,
    // the text stays pending and "-5" is tried afresh at the next key.
    pendente_ = true;
    Escrever(false);
}

void TCampoDados::Gravar() { Escrever(true); }

// Returns whether the value reached the field (or nothing was pending). Forcar: a value that cannot be read raises.
bool TCampoDados::Escrever(bool Forcar) {
    if (!pendente_) return true;
    TDataSet* ds = DataSet();
    // Outside editing there is no row to take the text, so it stops being pending and counts as
    // done.
    if (!ds || (ds->State() != TDataSetState::dsEdit && ds->State() != TDataSetState::dsInsert)) {
        pendente_ = false;
        return true;
    }
    TField campo = ds->FieldByName(campo_);
    std::string texto = Conteudo();
    // The cut comes before Recusa, so the rule judges the text that would be stored. A declared
    // size of 0 means no cut.
    if (CampoDeTexto(campo.Def()) && campo.Def().Tamanho > 0) texto = Utf8Prefixo(texto, campo.Def().Tamanho);
    if (const std::string recusa = Recusa(texto); !recusa.empty()) {
        if (Forcar) throw EROZuException(recusa);
        return false;
    }
    try {
        TMarca marca(escrevendo_);
        campo.SetAsString(texto);
    } catch (const std::exception&) {
        // Without Forcar the refusal is silent and pendente_ stays set, so leaving the control or
        // posting the row tries again.
        if (Forcar) throw;
        return false;
    }
    pendente_ = false;
    return true;
}

namespace {

// Whether the typed value reached the field; a refusal is shown.
bool GravarOuMostrarErro(TCampoDados& Campo) {
    // Runs inside Qt signal handlers, and Qt does not support exceptions leaving a slot. After a
    // refusal the text is still pending, so a post tries it again.
    try {
        Campo.Gravar();
        return true;
    } catch (const std::exception& e) {
        Prompter().Erro(e.what());
        return false;
    }
}

class TEditDados : public TCampoDados {
public:
    TEditDados(QLineEdit* Edit, TDataSource& Fonte, std::string Campo, bool SomenteLeitura, std::string Mascara = {},
               std::optional<TNumeroCadastro> Numero = std::nullopt, TRegraTexto Regra = {})
        : TCampoDados(Edit, Fonte, std::move(Campo)),
          edit_(Edit),
          somenteLeitura_(SomenteLeitura),
          mascara_(std::move(Mascara)),
          numero_(Numero),
          regra_(std::move(Regra)) {
        edit_->setReadOnly(SomenteLeitura);
        // A read-only edit connects no signal, so it never has anything pending to write.
        if (!SomenteLeitura) {
            // textEdited is sent for the user's changes and not for setText, so a refill does not
            // come back as typing.
            connect(edit_, &QLineEdit::textEdited, this, [this] { Alterado(); });
            connect(edit_, &QLineEdit::editingFinished, this, [this] {
                // The adjusted form is shown on leaving, not at each key, which would change the
                // text under the cursor. After a refusal the typed text stays for correction.
                if (GravarOuMostrarErro(*this) && regra_.Ajustar) Mostrar();
            });
        }
        Mostrar();
    }

protected:
    // The same text is not set again: setting it costs a re-layout, and a record move re-shows every control.
    void Exibir(const std::string& Texto) override {
        const QString texto = Q(Texto);
        if (edit_->text() != texto) edit_->setText(texto);
    }
    void Fechar(bool Fechado) override {
        // Without this return, the first row shown would open an edit that was made read-only.
        if (somenteLeitura_) return;
        edit_->setReadOnly(Fechado);
        MostrarFechado(*edit_, Fechado);
    }
    std::string Conteudo() const override {
        const std::string texto = edit_->text().toStdString();
        // The rule is asked before the registry number; the makers below never give both.
        if (regra_.Ajustar) return regra_.Ajustar(texto);
        return numero_ ? NumeroGuardado(*numero_, texto) : texto;
    }
    std::string Recusa(const std::string& Texto) const override {
        return regra_.Recusa ? regra_.Recusa(Texto) : std::string();
    }
    // Mostrar calls this before Exibir, so the length limit is in place when the text goes in. It
    // is set at each showing because the field's definition comes from the dataset, which
    // DefinirFonte can change.
    std::string TextoDoCampo(TField Campo) const override {
        const TFieldDef& def = Campo.Def();
        // A number of the registries is typed with its mask, which the field's length need not hold.
        edit_->setMaxLength(CampoDeTexto(def) && def.Tamanho > 0 && !numero_ ? def.Tamanho : 32767);
        // A null skips the mask and shows as empty, not as a formatted zero.
        if (!mascara_.empty() && def.Tipo == TTipoCampo::ftFloat && !Campo.Value().isNull())
            return FormatarNumeroSistema(mascara_, Campo.AsFloat());
        if (numero_) return NumeroExibido(*numero_, TCampoDados::TextoDoCampo(Campo));
        return TCampoDados::TextoDoCampo(Campo);
    }

private:
    QLineEdit* edit_;
    bool somenteLeitura_;
    std::string mascara_;
    std::optional<TNumeroCadastro> numero_;
    TRegraTexto regra_;
};

class TComboDados : public TCampoDados {
public:
    TComboDados(QComboBox* Combo, TDataSource& Fonte, std::string Campo)
        : TCampoDados(Combo, Fonte, std::move(Campo)), combo_(Combo) {
        // activated is sent for the user's choice only, so setCurrentIndex in Exibir does not come
        // back as one.
        connect(combo_, &QComboBox::activated, this, [this] { Alterado(); });
        if (combo_->isEditable()) {
            connect(combo_->lineEdit(), &QLineEdit::textEdited, this, [this] { Alterado(); });
            connect(combo_->lineEdit(), &QLineEdit::editingFinished, this, [this] { GravarOuMostrarErro(*this); });
        }
        Mostrar();
    }

protected:
    void Exibir(const std::string& Texto) override {
        // A text that is no item gives -1, which clears the choice instead of leaving the previous
        // row's item. Changing the index also rewrites an editable list's text, so setEditText has
        // to come after it.
        const int indice = combo_->findText(Q(Texto));
        combo_->setCurrentIndex(indice);
        if (combo_->isEditable()) combo_->setEditText(Q(Texto));
    }
    void Fechar(bool Fechado) override {
        // A fixed list has no line edit, so lineEdit() would be null. It stays open, and Alterado
        // puts the choice back when there is no row.
        if (!combo_->isEditable()) return;
        combo_->lineEdit()->setReadOnly(Fechado);
        MostrarFechado(*combo_, Fechado);
    }
    std::string Conteudo() const override { return combo_->currentText().toStdString(); }

private:
    QComboBox* combo_;
};

class TCaixaDados : public TCampoDados {
public:
    TCaixaDados(QCheckBox* Caixa, TDataSource& Fonte, std::string Campo)
        : TCampoDados(Caixa, Fonte, std::move(Campo)), caixa_(Caixa) {
        // clicked is not sent for setChecked, so filling the box from the field writes nothing.
        connect(caixa_, &QCheckBox::clicked, this, [this] { Alterado(); });
        Mostrar();
    }

protected:
    // A null arrives as empty text and shows unticked; the field stays null until the clerk
    // clicks.
    void Exibir(const std::string& Texto) override { caixa_->setChecked(Texto == "1"); }
    std::string Conteudo() const override { return caixa_->isChecked() ? "1" : "0"; }

private:
    QCheckBox* caixa_;
};

class TMemoDados : public TCampoDados {
public:
    // The read-only state is read once, here, so a window has to set it before binding the memo.
    TMemoDados(QPlainTextEdit* Memo, TDataSource& Fonte, std::string Campo)
        : TCampoDados(Memo, Fonte, std::move(Campo)), memo_(Memo), somenteLeitura_(Memo->isReadOnly()) {
        // There is no signal for leaving a memo here: pending text is tried again at the next
        // change, by Gravar or at the post.
        connect(memo_, &QPlainTextEdit::textChanged, this, [this] { Alterado(); });
        Mostrar();
    }

protected:
    void Exibir(const std::string& Texto) override {
        const QString texto = Q(Texto);
        // setPlainText would also reset the cursor and the undo history, so an equal text is left
        // alone.
        if (memo_->toPlainText() != texto) memo_->setPlainText(texto);
    }
    // A memo the window made read-only stays so.
    void Fechar(bool Fechado) override {
        if (somenteLeitura_) return;
        memo_->setReadOnly(Fechado);
        MostrarFechado(*memo_, Fechado);
    }
    std::string Conteudo() const override { return memo_->toPlainText().toStdString(); }

private:
    QPlainTextEdit* memo_;
    bool somenteLeitura_;
};

}  // namespace

TCampoDados* LigarEdit(QLineEdit* Edit, TDataSource& Fonte, std::string Campo, std::string Mascara) {
    return new TEditDados(Edit, Fonte, std::move(Campo), false, std::move(Mascara));
}

TCampoDados* LigarEdit(QLineEdit* Edit, TDataSource& Fonte, std::string Campo, TRegraTexto Regra) {
    return new TEditDados(Edit, Fonte, std::move(Campo), false, {}, std::nullopt, std::move(Regra));
}

TCampoDados* LigarNumeroCadastro(QLineEdit* Edit, TDataSource& Fonte, std::string Campo, TNumeroCadastro Numero) {
    return new TEditDados(Edit, Fonte, std::move(Campo), false, {}, Numero);
}

TCampoDados* LigarSomenteLeitura(QLineEdit* Edit, TDataSource& Fonte, std::string Campo, std::string Mascara) {
    return new TEditDados(Edit, Fonte, std::move(Campo), true, std::move(Mascara));
}

TCampoDados* LigarCombo(QComboBox* Combo, TDataSource& Fonte, std::string Campo) {
    return new TComboDados(Combo, Fonte, std::move(Campo));
}

TCampoDados* LigarCaixa(QCheckBox* Caixa, TDataSource& Fonte, std::string Campo) {
    return new TCaixaDados(Caixa, Fonte, std::move(Campo));
}

TCampoDados* LigarMemo(QPlainTextEdit* Memo, TDataSource& Fonte, std::string Campo) {
    return new TMemoDados(Memo, Fonte, std::move(Campo));
}
