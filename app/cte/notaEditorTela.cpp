/*
 * Builds the record editor once, from MontarCtes, which calls one method for each group and places
 * the widgets they return. TMontador does the repeated work inside a group: it creates a control,
 * ties it to a field, captions it and adds it to the current row. The controls are kept in the
 * window's members, which the handlers use later, so the events are connected only after the
 * groups, the button column and the footer exist. Captions matter beyond the screen: they also
 * name columns and boxes in messages.
 */
#include <algorithm>
#include <span>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValidator>

#include "app/base/ControlesDados.h"
#include "app/base/FabricaControles.h"
#include "app/base/GradeDados.h"
#include "app/base/LinhaQuebravel.h"
#include "app/base/SeletoresCte.h"
#include "app/cte/ListasConfiguracao.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "platform/rtl/TextUtil.h"

// The CTES tab: the record editor's controls bound to dtsnota (and, for the recipient's phone and the grid, to
// dtsitensnota), its button column, the row where the fiscal buttons go and the help panels.

namespace {

QString U(const char* Texto) { return QString::fromUtf8(Texto); }

// The first entry is the default: IncluirNota stores item 0 of this list in a new record, so
// putting another text first changes what new CT-e start with.
constexpr const char* Finalidades[] = {"0 - Normal", "1 - Complementar", "2 - Anulacao", "3 - Substituto"};
constexpr const char* Tomadores[] = {"Remetente", "Expedidor", "Recebedor", "Destinatario", "Outros"};
// IncluirNota writes "A VISTA" and DBComboBox1Exit compares with "A PRAZO" to open the
// instalments; both repeat these texts literally, so a change here must be made there too.
constexpr const char* CondicoesPagamento[] = {"A VISTA", "A PRAZO"};
// Item 0, "Dinheiro", is what IncluirNota stores in a new record.
constexpr const char* TiposPagamento[] = {"Dinheiro",      "Cheque",       "BoletoBancario",  "SemPagamento",
                                          "CartaoCredito", "CartaoDebito", "CreditoLoja",     "ValeAlimentacao",
                                          "ValeRefeicao",  "ValePresente", "ValeCombustivel", "Outro"};

// The invoice-line columns the grid shows first, with their titles; the other columns follow under their own
// names, then the last three.
const TColunaGrade PrimeirasColunasItens[] = {
    {"LocalEstoque", "Num NF"},
    {"IPI", "Data"},
    {"ValorTotal", "VLCarga"},
    {"QteComprada", "Peso B"},
    {"QteVendida", "Peso Liq"},
    {"ValorUnit", "Valor Frete"},
    {"Qte", "Vol"},
    {"COMB", "Especie"},
    {"ICMSSN101", "Tot_pares"},
    {"Unid", ""},
    {"FCI", "Cidade"},
    {"Modbc", "UF"},
    {"Cor", "CHAVE NFE"},
    {"XPED", "CnpjCpf"},
    {"NITEMPED", "InscEst"},
    {"Descprod", "Razao Social"},
    {"ICMSSN500", "CEP"},
    {"MED", "TELEFONE"},
    {"Referencia", "Codcidade"},
    {"INFO_FCI", "Endereco"},
    {"INDTOT", "Num"},
    {"CodBarra", "Bairro"},
    {"Cod_cofins", "Mdfe"},
};
// Kept apart because they follow the columns taken from the schema. The empty title of mdfeenviado
// means that MontarItens registers no label for it.
const TColunaGrade UltimasColunasItens[] = {{"Preco", "Desoneracao"}, {"Precovenda", "FRETE"}, {"mdfeenviado", ""}};
// The line's key and its link to the record are not shown.
constexpr const char* ColunasItensOcultas[] = {"ITEM", "NumNota"};

// Joins three runs: the fixed first columns, the schema's columns that no list names, and the
// fixed last ones. A column added to the table therefore appears in the grid without a change
// here. The two fixed runs are copied as they stand, without being checked against the schema.
std::vector<TColunaGrade> ColunasItensNota() {
    std::vector<TColunaGrade> colunas(std::begin(PrimeirasColunasItens), std::end(PrimeirasColunasItens));
    // True for a column named in one of the three lists, whatever its letter case, so "PRECO" in
    // the schema would not be shown a second time beside "Preco". A hidden column counts as listed
    // too, and since nothing else adds it, it stays out of the grid.
    const auto listada = [](const std::string& Nome) {
        for (const auto& c : PrimeirasColunasItens)
            if (SameText(c.Campo, Nome)) return true;
        for (const auto& c : UltimasColunasItens)
            if (SameText(c.Campo, Nome)) return true;
        for (const char* c : ColunasItensOcultas)
            if (SameText(c, Nome)) return true;
        return false;
    };
    for (const auto& c : TabelaEsquema("itensnota").Colunas)
        if (!listada(c.Nome)) colunas.push_back({c.Nome, ""});
    colunas.insert(colunas.end(), std::begin(UltimasColunasItens), std::end(UltimasColunasItens));
    return colunas;
}

QStringList Itens(std::span<const char* const> Textos) {
    QStringList lista;
    for (const char* t : Textos) lista << U(t);
    return lista;
}

// Typed letters become capitals.
class TMaiusculas : public QValidator {
public:
    using QValidator::QValidator;
    // Qt lets a validator rewrite the text it is given. Nothing is refused: "a12" is accepted and
    // becomes "A12".
    State validate(QString& Texto, int&) const override {
        Texto = Texto.toUpper();
        return Acceptable;
    }
};

// Lays out one group of the editor row by row, caption before control, and binds each control to its field.
class TMontador {
public:
    // The layout is created on the group and so belongs to it, as do the controls. The builder
    // itself can be a local variable that ends with the method using it.
    TMontador(QGroupBox* Grupo, TDataSource& Fonte) : grupo_(Grupo), fonte_(&Fonte), coluna_(new QVBoxLayout(Grupo)) {
        coluna_->setSpacing(3);
        coluna_->setContentsMargins(8, 4, 8, 4);
        // Opens the first row, so that controls can be added at once; linha_ is still null here,
        // and no earlier row is closed.
        Linha();
    }
    // Closes the row in use with a stretch, which keeps fixed-width controls to the left, and
    // starts the next. The last row of a group has no following call to close it, hence Fim.
    void Linha() {
        if (linha_) linha_->addStretch();
        linha_ = new QHBoxLayout;
        coluna_->addLayout(linha_);
    }
    // Applies to the controls added from here on; those already made keep the source they were
    // bound to.
    void Fonte(TDataSource& Fonte) { fonte_ = &Fonte; }
    // Largura in characters: a fixed width; 0 stretches (at least Minimo characters).
    QLineEdit* Edit(const char* Nome, const char* Rotulo, const char* Campo, int Largura, int Minimo = 8) {
        QLineEdit* e = controles::Edit(Nome, "", grupo_);
        LigarEdit(e, *fonte_, Campo);
        Rotular(Campo, Rotulo);
        Colocar(Rotulo, e, Largura, Minimo);
        return e;
    }
    QLineEdit* Leitura(const char* Nome, const char* Rotulo, const char* Campo, int Largura) {
        QLineEdit* e = controles::Edit(Nome, "", grupo_);
        LigarSomenteLeitura(e, *fonte_, Campo);
        Colocar(Rotulo, e, Largura, 8);
        return e;
    }
    QComboBox* Combo(const char* Nome, const char* Rotulo, const char* Campo, std::span<const char* const> Textos,
                     bool Editavel, int Largura) {
        QComboBox* c = controles::Lista(Nome, grupo_);
        // Qt selects the first item when an empty list is filled. Filling comes before the
        // binding, so that this automatic selection happens while the combo is not yet tied to the
        // field.
        c->addItems(Itens(Textos));
        c->setEditable(Editavel);
        LigarCombo(c, *fonte_, Campo);
        Rotular(Campo, Rotulo);
        Colocar(Rotulo, c, Largura, 12);
        return c;
    }
    // The caption is the check box's own text, so it does not pass through Colocar or Rotular: no
    // separate label is made, and the dataset gets no caption for the column from here.
    QCheckBox* Caixa(const char* Nome, const char* Rotulo, const char* Campo) {
        QCheckBox* c = controles::Caixa(Nome, Rotulo, grupo_);
        LigarCaixa(c, *fonte_, Campo);
        linha_->addWidget(c);
        return c;
    }
    QPushButton* Botao(const char* Nome, const char* Texto) {
        QPushButton* b = controles::Botao(Nome, Texto, grupo_);
        // Measured without the "&", which marks the shortcut and is not drawn: "C&LI" is as wide
        // as "CLI". With 24 pixels added, a "?" 7 pixels wide would come to 31 and is raised to
        // the minimum of 32.
        const int largura = b->fontMetrics().horizontalAdvance(b->text().remove('&'));
        b->setFixedWidth(std::max(largura + 24, 32));
        linha_->addWidget(b);
        return b;
    }
    void Fim() { linha_->addStretch(); }

private:
    // The dataset's messages name the column by the caption the clerk sees.
    void Rotular(const char* Campo, const char* Rotulo) {
        // A control without a caption, or a source with no dataset yet, leaves the column's label
        // as it was.
        if (Rotulo && fonte_->DataSet) fonte_->DataSet->DefinirRotulo(Campo, Rotulo);
    }
    void Colocar(const char* Rotulo, QWidget* Controle, int Largura, int Minimo) {
        if (Rotulo) {
            linha_->addWidget(new QLabel(U(Rotulo), grupo_));
            // LigarEventosEditor reads this name when it connects the leaving of a box, so it has
            // to be set by then.
            Controle->setAccessibleName(U(Rotulo));  // what the clerk knows the box by, in its messages too
        }
        // The width of a "0" is the unit. With digits 8 pixels wide, a Largura of 9 gives a fixed
        // 9 * 8 + 24 = 96 pixels, while a Largura of 0 and a Minimo of 20 give at least 184 and a
        // share of the row's spare width.
        const int caractere = Controle->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        if (Largura > 0) {
            Controle->setFixedWidth(caractere * Largura + 24);
            linha_->addWidget(Controle);
        } else {
            Controle->setMinimumWidth(caractere * Minimo + 24);
            linha_->addWidget(Controle, 1);
        }
    }

    QGroupBox* grupo_;
    // A pointer rather than a reference, because Fonte changes it halfway through a group.
    TDataSource* fonte_;
    QVBoxLayout* coluna_;
    // Null only until the constructor opens the first row; the methods that add controls rely on
    // it without checking.
    QHBoxLayout* linha_ = nullptr;
};

// A box of numbers, documents or dates takes only what its format allows; a refused key says why beside the box.
void RestringirFormato(QLineEdit* Edit, const char* Expressao, const char* Aviso) {
    // The whole text has to fit the expression, and the validator belongs to the box and goes with
    // it. It checks the shape only: a date box takes "99/99/9999".
    Edit->setValidator(new QRegularExpressionValidator(QRegularExpression(Expressao), Edit));
    // The warning is kept as a bare pointer and read when a key is refused, possibly much later,
    // so callers must pass text that outlives the box, such as a literal.
    QObject::connect(Edit, &QLineEdit::inputRejected, Edit, [Edit, Aviso] {
        QToolTip::showText(Edit->mapToGlobal(QPoint(0, Edit->height())), QString::fromUtf8(Aviso), Edit);
    });
}

// A nature typed longer than the CT-e takes is refused at the box: it stops at the limit and says why beside it.
void LimitarNatureza(QComboBox* Natureza) {
    // Only an editable combo has a line edit; on a fixed list this pointer would be null.
    QLineEdit* texto = Natureza->lineEdit();
    texto->setMaxLength(TamanhoNaturezaOperacao);
    QObject::connect(texto, &QLineEdit::inputRejected, texto, [texto] {
        QToolTip::showText(
            texto->mapToGlobal(QPoint(0, texto->height())),
            QString::fromUtf8("NaturezaOp: no máximo %1 caracteres, o que o CT-e leva").arg(TamanhoNaturezaOperacao),
            texto);
    });
}

}  // namespace

void Tfrmnota::MontarCtes(QWidget* Pagina) {
    paginaCtes = Pagina;
    seletores_ = std::make_unique<TSeletoresCte>(SeletoresProvisorios());
    auto* layout = new QVBoxLayout(Pagina);
    auto* corpo = new QHBoxLayout;
    layout->addLayout(corpo, 1);

    // Only the groups scroll. The button column and the footer are placed outside this area, so
    // they stay in view when the window is low.
    auto* rolagem = new QScrollArea(Pagina);
    rolagem->setObjectName("scrollCtes");
    // Lets the contents follow the window's width; without it they would keep their own size and
    // the stretching boxes would not grow.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto* conteudo = new QWidget(rolagem);
    auto* coluna = new QVBoxLayout(conteudo);
    coluna->setContentsMargins(0, 0, 4, 0);
    coluna->setSpacing(4);
    coluna->addWidget(MontarDocumento(conteudo));
    auto* meio = new QHBoxLayout;
    meio->addWidget(MontarDestinatario(conteudo), 1);
    meio->addWidget(MontarValores(conteudo), 1);
    coluna->addLayout(meio);
    auto* baixo = new QHBoxLayout;
    // The spare width is shared three to two between these groups, while the two above share
    // theirs equally.
    baixo->addWidget(MontarCargaTransporte(conteudo), 3);
    baixo->addWidget(MontarMdfeVale(conteudo), 2);
    coluna->addLayout(baixo);
    coluna->addWidget(MontarItens(conteudo), 1);
    // Given to the scroll area after its layout is in place, as Qt requires for the contents to be
    // shown.
    rolagem->setWidget(conteudo);
    corpo->addWidget(rolagem, 1);
    corpo->addWidget(MontarBotoesCte(Pagina));

    auto* rodape = new QHBoxLayout;
    painelBotoesFiscais = new TLinhaQuebravel;
    rodape->addLayout(painelBotoesFiscais);
    // The invoice lines' load stays in view at any height, among the row's loads and ahead of the entry import,
    // which records a purchase instead.
    BitBtn7 = controles::Botao("BitBtn7", "Carregar Xmls", Pagina);
    painelBotoesFiscais->addWidget(BitBtn7);
    MontarBotoesReimpressao();  // reprint, mail again and the NF-e portal
    // Takes the spare width, so the exit button sits at the right edge.
    rodape->addStretch();
    btnSairCtes = controles::Botao("btnSairCtes", "&Sair", Pagina);
    connect(btnSairCtes, &QPushButton::clicked, this, [this] { Sair(); });
    rodape->addWidget(btnSairCtes);
    layout->addLayout(rodape);

    // Hidden and in no layout: it holds the number of the record in use, written by the
    // navigation, the new record, the deletion and EditNotaFiscalChange. It must exist before the
    // events are connected, since a change in the number box writes to it.
    Edit1 = controles::Edit("Edit1", "", Pagina);
    Edit1->setVisible(false);
    MontarPaineisAjuda(Pagina);
    // Comes last because it reads the captions of the buttons and boxes through their members,
    // which must be set by then.
    LigarEventosEditor();
}

QWidget* Tfrmnota::MontarDocumento(QWidget* Pai) {
    auto* grupo = new QGroupBox("Conhecimento", Pai);
    TMontador m(grupo, modulo_.DataSource("dtsnota"));
    EditNotaFiscal = m.Edit("EditNotaFiscal", "Numero CTE", "NotaFiscal", 9);
    // Not limited to digits, unlike the series: letters are taken as capitals.
    EditNotaFiscal->setValidator(new TMaiusculas(EditNotaFiscal));
    DBEdit3 = m.Edit("DBEdit3", "Serie", "Serie", 4);
    // Zero to three digits, so the box can be emptied: "1" and "001" pass, a letter or a fourth
    // digit does not.
    RestringirFormato(DBEdit3, "[0-9]{0,3}", "Serie: somente números");
    // IncluirNota fills this field with "57" for a new record.
    DBEdit55 = m.Edit("DBEdit55", "Modelo", "OP4", 3);
    BitBtn50 = m.Botao("BitBtn50", "?");
    EditDataEmissao = m.Edit("EditDataEmissao", "DataEmissao", "DataEmissao", 10);
    EditDataSaidaEntrada = m.Edit("EditDataSaidaEntrada", "Saida/Entrada", "DataSaidaEntrada", 10);
    // Nineteen characters are room for a date with its time, "00/00/0000 00:00:00", although the
    // box is only ten wide.
    for (QLineEdit* data : {EditDataEmissao, EditDataSaidaEntrada})
        RestringirFormato(data, "[0-9/: ]{0,19}", "Data no formato 00/00/0000");
    DBCheckBox6 = m.Caixa("DBCheckBox6", "Exportação", "BALSA");
    BitBtn60 = m.Botao("BitBtn60", "ok");
    m.Linha();
    DBComboBox2 = m.Combo("DBComboBox2", "Finalidade", "REPRES_PED", Finalidades, false, 15);
    // Editable, so a nature outside the list can be typed. BitBtn18Click takes its first four
    // characters as the Cfop: a text beginning with "5353" gives 5353. LimitarNatureza below
    // depends on the combo being editable.
    combobox1 = m.Combo("combobox1", "NaturezaOp", "NaturezaOp", NaturezasOperacao(), true, 0);
    LimitarNatureza(combobox1);
    BitBtn18 = m.Botao("BitBtn18", "Ok");
    DBEdit1 = m.Edit("DBEdit1", "Cfop", "Cfop", 5);
    m.Linha();
    DBComboBox3 = m.Combo("DBComboBox3", "Tomador do serviço", "Campo4", Tomadores, false, 13);
    // An access key has 44 digits; the minimum width keeps the whole key readable while the box
    // still grows with the row.
    DBEdit4 = m.Edit("DBEdit4", "Chave_acesso", "Chave_acesso", 0, 44);
    BitBtn48 = m.Botao("BitBtn48", "...");
    DBEdit9 = m.Edit("DBEdit9", "Protocolo", "Protocolo", 16);
    m.Linha();
    DBCheckBox2 = m.Caixa("DBCheckBox2", "Enviada", "Enviada");
    DBCheckBox4 = m.Caixa("DBCheckBox4", "Cancelada", "Cancelada");
    DBCheckBox3 = m.Caixa("DBCheckBox3", "Inutilizada", "Inutilizada");
    DBCheckBox9 = m.Caixa("DBCheckBox9", "Denegada", "denegada");
    m.Fim();
    return grupo;
}

QWidget* Tfrmnota::MontarDestinatario(QWidget* Pai) {
    auto* grupo = new QGroupBox(U("Destinatário"), Pai);
    TMontador m(grupo, modulo_.DataSource("dtsnota"));
    EditRazaoSocial = m.Edit("EditRazaoSocial", "RazaoSocial", "RazaoSocial", 0, 20);
    BitBtn1 = m.Botao("BitBtn1", "C&LI");
    m.Linha();
    EditCnpjCpf = m.Edit("EditCnpjCpf", "Cnpj/Cpf", "Cnpj/Cpf", 18);
    // Eighteen characters hold a CNPJ with its punctuation, "00.000.000/0000-00"; a CPF written
    // "000.000.000-00" needs fourteen.
    RestringirFormato(EditCnpjCpf, "[0-9./-]{0,18}", "Cnpj/Cpf: somente números, ponto, barra e hífen");
    EditInscEstadual = m.Edit("EditInscEstadual", "InscEstadual", "InscEstadual", 0, 10);
    m.Linha();
    DBEdit17 = m.Edit("DBEdit17", "Email Cliente", "emailcli", 0, 20);
    m.Linha();
    EditEndereco = m.Edit("EditEndereco", "Endereco", "Endereco", 0, 16);
    EditNum = m.Edit("EditNum", "Num", "Num", 6);
    m.Linha();
    EditBairroDistrito = m.Edit("EditBairroDistrito", "Bairro/Distrito", "Bairro/Distrito", 0, 12);
    EditCep = m.Edit("EditCep", "Cep", "Cep", 9);
    // The hyphen is optional, so "00000-000" and "00000000" both pass.
    RestringirFormato(EditCep, "[0-9]{0,5}-?[0-9]{0,3}", "Cep: somente números, no formato 00000-000");
    m.Linha();
    EditMunicipio = m.Edit("EditMunicipio", "Municipio", "Municipio", 0, 12);
    BitBtn68 = m.Botao("BitBtn68", "...");
    EditUf = m.Edit("EditUf", "Uf", "Uf", 2);
    m.Linha();
    DBEdit26 = m.Edit("DBEdit26", "Codest", "Codest", 2);
    DBEdit27 = m.Edit("DBEdit27", "Codcidade", "Codcidade", 7);
    // The phone is a field of the lines, not of the record, so the source changes just before its
    // box. Controls of the record added after this point would be bound to the wrong dataset.
    m.Fonte(modulo_.DataSource("dtsitensnota"));
    DBEdit31 = m.Edit("DBEdit31", "Fone Destinatario", "MED", 0, 10);
    m.Fim();
    return grupo;
}

QWidget* Tfrmnota::MontarValores(QWidget* Pai) {
    auto* grupo = new QGroupBox("Valores e pagamento", Pai);
    TMontador m(grupo, modulo_.DataSource("dtsnota"));
    DBEdit28 = m.Edit("DBEdit28", "ICMS", "ALIQICMS", 5);
    BitBtn36 = m.Botao("BitBtn36", "...");
    DBEdit39 = m.Edit("DBEdit39", "Cliente", "nomecliente", 0, 12);
    m.Linha();
    DBEdit10 = m.Edit("DBEdit10", "Tel Contato", "Campo3", 0, 12);
    m.Linha();
    // With a Largura of 0 and the default minimum of 8, the two boxes of a row divide its spare
    // width equally.
    EditBaseCalcICMS = m.Edit("EditBaseCalcICMS", "BaseCalcICMS", "BaseCalcICMS", 0);
    EditValorICMS = m.Edit("EditValorICMS", "ValorICMS", "ValorICMS", 0);
    m.Linha();
    EditValorSeguro = m.Edit("EditValorSeguro", "ValorSeguro", "ValorSeguro", 0);
    EditOutrasDespesas = m.Edit("EditOutrasDespesas", "OutrasDespesas", "OutrasDespesas", 0);
    m.Linha();
    DBEdit48 = m.Edit("DBEdit48", "Valor Descontos", "V25", 0);
    // Typing here or in ValorTotalCTE puts the record into editing, whereas values shown by moving
    // to another record do not (LigarEventosEditor).
    EditValorTotalProdutos = m.Edit("EditValorTotalProdutos", "Valor Liquido", "ValorTotalProdutos", 0);
    m.Linha();
    EditValorTotalNOTA = m.Edit("EditValorTotalNOTA", "ValorTotalCTE", "ValorTotalNOTA", 0);
    m.Linha();
    DBComboBox1 = m.Combo("DBComboBox1", "Forma de Pagamento", "CondicaoPag", CondicoesPagamento, false, 9);
    DBComboBox5 = m.Combo("DBComboBox5", "Tipo Pag", "tipopag", TiposPagamento, false, 15);
    m.Fim();
    return grupo;
}

QWidget* Tfrmnota::MontarCargaTransporte(QWidget* Pai) {
    auto* grupo = new QGroupBox("Carga e transporte", Pai);
    TMontador m(grupo, modulo_.DataSource("dtsnota"));
    DBEdit58 = m.Edit("DBEdit58", "Volumes", "Quantidade", 6);
    RestringirFormato(DBEdit58, "[0-9]{0,6}", "Volumes: somente números");
    EditPesoBruto = m.Edit("EditPesoBruto", "PesoBruto", "PesoBruto", 9);
    EditPesoLiquido = m.Edit("EditPesoLiquido", "PesoLiq", "PesoLiquido", 9);
    DBEdit2 = m.Edit("DBEdit2", "Valor Carga", "VL_NT", 0, 8);
    EditFretePorConta = m.Edit("EditFretePorConta", "Frete", "FretePorConta", 2);
    m.Linha();
    // For a new record IncluirNota takes the plate and the state from the company's row, and
    // leaves empty one that its column cannot hold.
    DBEdit44 = m.Edit("DBEdit44", "PlacaVeiculo", "PlacaVeiculo", 10);
    DBEdit45 = m.Edit("DBEdit45", "UF", "UFveiculo", 2);
    // IncluirNota fills Campo2 from the company's AIDF value. The carrier button's handler checks
    // a change of ANTT before its picker opens.
    DBEdit52 = m.Edit("DBEdit52", "ANTT", "Campo2", 12);
    DBEdit32 = m.Edit("DBEdit32", "Averbacao", "averbacao", 0, 10);
    m.Linha();
    edittransp = m.Edit("edittransp", "Transporte", "Transportador", 0, 20);
    BitBtn32 = m.Botao("BitBtn32", "...");
    DBEdit43 = m.Edit("DBEdit43", "Cnpj/Cpf", "Cnpj/CpfTRANSP", 18);
    m.Fim();
    return grupo;
}

QWidget* Tfrmnota::MontarMdfeVale(QWidget* Pai) {
    auto* grupo = new QGroupBox("MDF-e, planilha e vale", Pai);
    TMontador m(grupo, modulo_.DataSource("dtsnota"));
    DBEdit14 = m.Edit("DBEdit14", "MDFE", "ClasFisc_A", 6);
    // Besides its own field, a click on this box rewrites the MDF-e marks of the record's lines
    // (DBCheckBox8Click).
    DBCheckBox8 = m.Caixa("DBCheckBox8", "Gerar MDFE", "TipoDocFisc");
    // Bound to the record's mdfeenviado; the lines have a column of the same name, which the grid
    // shows last.
    DBCheckBox10 = m.Caixa("DBCheckBox10", "MDFE Enviado", "mdfeenviado");
    DBCheckBox5 = m.Caixa("DBCheckBox5", "Planilha", "planilha");
    m.Linha();
    DBEdit22 = m.Edit("DBEdit22", "Campo Importancia no Vale", "Campo1", 0, 10);
    DBCheckBox11 = m.Caixa("DBCheckBox11", "Vale", "fichavale");
    m.Linha();
    DBEdit23 = m.Edit("DBEdit23", "Campo Observacao no Vale", "Obs1", 0, 10);
    m.Fim();
    return grupo;
}

// The observation memo and the grid of the carried invoices with the buttons on their lines.
QWidget* Tfrmnota::MontarItens(QWidget* Pai) {
    auto* caixa = new QWidget(Pai);
    auto* coluna = new QVBoxLayout(caixa);
    coluna->setContentsMargins(0, 0, 0, 0);
    auto* obs = new QGroupBox("OPCIONAL/COMPLEMENTARES REG 460", caixa);
    auto* linhaObs = new QHBoxLayout(obs);
    linhaObs->setContentsMargins(8, 4, 8, 4);
    DBMemo3 = new QPlainTextEdit(obs);
    DBMemo3->setObjectName("DBMemo3");
    // Two lines of text and 14 pixels more: a font 15 pixels high gives 44.
    DBMemo3->setFixedHeight(DBMemo3->fontMetrics().height() * 2 + 14);
    LigarMemo(DBMemo3, modulo_.DataSource("dtsnota"), "OPCIONAL");
    linhaObs->addWidget(DBMemo3, 1);
    SpeedButton3 = controles::BotaoLateral("SpeedButton3", "?", "Códigos de referência da observação", obs);
    linhaObs->addWidget(SpeedButton3, 0, Qt::AlignTop);
    coluna->addWidget(obs);

    auto* notas = new QGroupBox("Notas fiscais transportadas", caixa);
    auto* colunaNotas = new QVBoxLayout(notas);
    colunaNotas->setContentsMargins(8, 4, 8, 4);
    colunaNotas->setSpacing(3);
    dbgriditens = new QTableView(notas);
    dbgriditens->setObjectName("dbgriditens");
    dbgriditens->setMinimumHeight(110);
    // Kept in a variable because the same list serves the grid and, below, the column labels.
    const std::vector<TColunaGrade> colunasItens = ColunasItensNota();
    modeloItens = LigarGrade(dbgriditens, colunasItens, modulo_.DataSource("dtsitensnota"));
    // The lines' messages name a column by its title in the grid, unless a box of the window shows it.
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    // Depends on the boxes having been built first: MED was labelled "Fone Destinatario" by
    // MontarDestinatario and keeps that, although its grid title is "TELEFONE". Columns with an
    // empty title are passed over.
    for (const TColunaGrade& c : colunasItens)
        if (!c.Titulo.empty() && !itens.Rotulo(c.Campo)) itens.DefinirRotulo(c.Campo, c.Titulo);
    colunaNotas->addWidget(dbgriditens, 1);
    auto* botoes = new QHBoxLayout;
    btniten2 = controles::Botao("btniten2", "Excluir NFE selecionada", notas);
    BitBtn55 = controles::Botao("BitBtn55", "Buscar Destinatario Manual", notas);
    for (QPushButton* b : {btniten2, BitBtn55}) botoes->addWidget(b);
    botoes->addStretch();
    colunaNotas->addLayout(botoes);
    coluna->addWidget(notas, 1);
    return caixa;
}

// The record status, the record buttons, the features' buttons and the progress gauge.
QWidget* Tfrmnota::MontarBotoesCte(QWidget* Pai) {
    auto* painel = new QWidget(Pai);
    painel->setObjectName("PanelBotoesCte");
    auto* coluna = new QVBoxLayout(painel);
    coluna->setContentsMargins(0, 0, 0, 0);
    DBEdit25 = controles::Edit("DBEdit25", "", painel);
    // Shows the PRedBC field, which IncluirNota sets to "AGUARDANDO", without letting the clerk
    // type in it.
    LigarSomenteLeitura(DBEdit25, modulo_.DataSource("dtsnota"), "PRedBC");
    DBEdit25->setAlignment(Qt::AlignCenter);
    coluna->addWidget(new QLabel(U("Situação"), painel));
    coluna->addWidget(DBEdit25);
    // Each entry pairs the window's member with the button's name and caption, and their order is
    // the order on screen. The caption, without its "&", is also the name LigarEventosEditor gives
    // to Executar, so changing one changes how that action's failures are headed.
    const std::pair<QPushButton * Tfrmnota::*, std::pair<const char*, const char*>> botoes[] = {
        {&Tfrmnota::BitBtn4, {"BitBtn4", "&Incluir CTE"}},
        {&Tfrmnota::BtIncluir, {"BtIncluir", "L&ocalizar CTE"}},
        {&Tfrmnota::BitBtn5, {"BitBtn5", "&CTE Anterior"}},
        {&Tfrmnota::BitBtn3, {"BitBtn3", "&Proxima CTE"}},
        {&Tfrmnota::BtExcluir, {"BtExcluir", "&Excluir CTE"}},
        {&Tfrmnota::BitBtn23, {"BitBtn23", "EDITAR/ALTERAR"}},
        {&Tfrmnota::BitBtn12, {"BitBtn12", "&Gravar"}},
        {&Tfrmnota::BitBtn61, {"BitBtn61", "Atualizar"}},
        {nullptr, {}},
        {&Tfrmnota::BitBtn33, {"BitBtn33", "Gerar Vale"}},
        {&Tfrmnota::BitBtn34, {"BitBtn34", "Incluir NF Planilha"}},
        {&Tfrmnota::Regravaplanilha, {"Regravaplanilha", "Regravaplanilha"}},
        {&Tfrmnota::BitBtn62, {"BitBtn62", "Recibo"}},
        {&Tfrmnota::BitBtn20, {"BitBtn20", "?"}},
    };
    for (const auto& [membro, nomes] : botoes) {
        // The entry without a member is not a button but the gap between the record buttons and
        // those of the other features.
        if (!membro) {
            coluna->addSpacing(12);
            continue;
        }
        // Stores the button in the window's member, where LigarEventosEditor later finds it.
        this->*membro = controles::Botao(nomes.first, nomes.second, painel);
        coluna->addWidget(this->*membro);
    }
    Gauge1 = new QProgressBar(painel);
    Gauge1->setObjectName("Gauge1");
    // The reading of a processed CT-e file sets this bar's value directly, so it has to report on
    // a scale of 0 to 100.
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    coluna->addWidget(Gauge1);
    coluna->addStretch();
    return painel;
}
