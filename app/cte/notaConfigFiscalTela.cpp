/*
 * Builds the settings page of the fiscal components in code and stores each control that other
 * code needs in a field of Tfrmnota. MontarComponentesFiscais is the entry: it calls the five
 * MontarPagina methods, which each return a finished page for its tab widgets, then adds the
 * command buttons and the reply memos. Repeated controls come from small local tables whose rows
 * hold a member pointer, so one loop both creates a control and fills the right field. Signals
 * reach the window's parameterless handlers through Executar. The fields are plain pointers into
 * the Qt parent tree, so they are usable only after the page is built and while it lives.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/base/ComponentesFiscais.h"
#include "app/base/FabricaControles.h"
#include "app/base/RadioGroup.h"
#include "app/base/TextoQt.h"
#include "app/cte/nota.h"
#include "fiscal/xml/pcnConversao.h"

// The controls of the fiscal components' settings: the settings pages, the save and tool buttons and the reply
// pages, laid out on the CONFIGURAÇÕES tab as one page "Componentes fiscais".

using namespace controles;

namespace {

// A labelled drop-down list of the window.
struct TListaRotulada {
    const char* Rotulo;
    // Passed to Lista when the control is created, here and in the tables of edits and check boxes
    // alike; it is separate from the label the user reads.
    const char* Nome;
    // Tells the loop which field of the window receives the new list: "this->*l.Membro =
    // Lista(...)" writes to cbUF's neighbours such as cbSSLLib without a line of code for each.
    QComboBox* Tfrmnota::*Membro;
    // Read only by the WebService page; the loops of the other pages ignore it, so a hint given in
    // their tables would not show.
    const char* Dica = nullptr;
};

// A labelled edit of the window.
struct TEditRotulado {
    const char* Rotulo;
    const char* Nome;
    QLineEdit* Tfrmnota::*Membro;
    // Null means no tooltip. The WebService loop tests it before use, and the Email loop does not
    // read it.
    const char* Dica = nullptr;
};

// A check box of the window.
struct TCaixaMarcar {
    const char* Texto;
    const char* Nome;
    QCheckBox* Tfrmnota::*Membro;
};

constexpr const char* DicaSSLType = "Depende de configuração de  SSL.HttpLib";

// A row of an edit followed by its side buttons.
QWidget* ComBotoes(QLineEdit* Edit, std::initializer_list<QToolButton*> Botoes, QWidget* Pai) {
    // The row is a widget rather than a bare layout so that a form can take it as a single field.
    auto* linha = new QWidget(Pai);
    auto* layout = new QHBoxLayout(linha);
    // Without this the default margins would indent the edit against the plain edits in the rows
    // above and below.
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the edit all the spare width, while the buttons, added with none,
    // keep their own size.
    layout->addWidget(Edit, 1);
    // Adding to the layout makes the row the parent of the edit and the buttons, whatever parent
    // they were created with. The pointers are taken by value, so the controls must exist before
    // ComBotoes is called.
    for (QToolButton* b : Botoes) layout->addWidget(b);
    return linha;
}

// The edit shows the mask character instead of each typed one.
void Mascarar(QLineEdit* Edit, char Mascara) {
    Edit->setEchoMode(QLineEdit::Password);
    // The style property takes the character's code as a number, hence the cast: '*' becomes 42
    // and '@' becomes 64. Passing the char itself would insert the symbol.
    Edit->setStyleSheet(QString("QLineEdit { lineedit-password-character: %1; }").arg(int(Mascara)));
}

}  // namespace

// Pai becomes the owner of the page and, through it, of everything built below. Running it a
// second time would build a second set of controls and point the fields at the new ones.
QWidget* Tfrmnota::MontarComponentesFiscais(QWidget* Pai) {
    auto* pagina = new QWidget(Pai);
    pagina->setObjectName("TabComponentesFiscais");
    auto* layout = new QHBoxLayout(pagina);
    auto* divisor = new QSplitter(Qt::Horizontal, pagina);
    layout->addWidget(divisor);

    auto* esquerda = new QWidget(divisor);
    auto* colunaEsquerda = new QVBoxLayout(esquerda);
    colunaEsquerda->setContentsMargins(0, 0, 0, 0);
    auto* configuracoes = new QTabWidget(esquerda);
    configuracoes->setObjectName("PageControlComponentes");
    // The Certificado, Geral and WebService pages sit one level deeper, in a tab widget that is
    // itself the first tab of the outer one; Documento Auxiliar and Email are its siblings.
    auto* abaConfiguracoes = new QTabWidget(configuracoes);
    abaConfiguracoes->setObjectName("PageControlConfiguracoes");
    abaConfiguracoes->addTab(MontarPaginaCertificado(abaConfiguracoes), "Certificado");
    abaConfiguracoes->addTab(MontarPaginaGeral(abaConfiguracoes), "Geral");
    abaConfiguracoes->addTab(MontarPaginaWebService(abaConfiguracoes), "WebService");
    configuracoes->addTab(abaConfiguracoes, Q("Configurações"));
    configuracoes->addTab(MontarPaginaDocumentoAuxiliar(configuracoes), "Documento Auxiliar");
    configuracoes->addTab(MontarPaginaEmail(configuracoes), "Email");
    // With a stretch of 1 the tabs take the extra height, leaving the button row and the services
    // below at their natural size.
    colunaEsquerda->addWidget(configuracoes, 1);

    BitBtn10 = Botao("BitBtn10", "Salvar Configurações", esquerda);
    BitBtn58 = Botao("BitBtn58", "Verificar configuracoes do Proxy e SSL", esquerda);
    BitBtn66 = Botao("BitBtn66", "Reconfigurar ssl/tls", esquerda);
    // The pairs copy the button pointers, so the three buttons have to be created before this
    // table.
    const std::pair<QPushButton*, void (Tfrmnota::*)()> botoes[] = {
        {BitBtn10, &Tfrmnota::btnSalvarConfigClick},
        {BitBtn58, &Tfrmnota::BitBtn58Click},
        {BitBtn66, &Tfrmnota::BitBtn66Click},
    };
    auto* linhaBotoes = new QHBoxLayout;
    for (const auto& [botao, handler] : botoes) {
        // The lambda captures copies of the pair's two values, because the table is gone once this
        // method returns. The button's text is read at the click, so Executar gets the caption as
        // it stands then.
        connect(botao, &QPushButton::clicked, this,
                [this, botao, handler] { Executar(botao->text().toUtf8().constData(), handler); });
        linhaBotoes->addWidget(botao);
    }
    linhaBotoes->addStretch();
    colunaEsquerda->addLayout(linhaBotoes);
    colunaEsquerda->addWidget(MontarServicosFiscais(esquerda));  // fiscal service buttons and query portals

    auto* respostas = new QTabWidget(divisor);
    respostas->setObjectName("PageControlRespostas");
    MemoResp = new QPlainTextEdit(respostas);
    MemoResp->setObjectName("MemoResp");
    // Read-only stops typing but not code: the program can still write to the memo, and the user
    // can select and copy from it.
    MemoResp->setReadOnly(true);
    respostas->addTab(MemoResp, "Respostas");
    WBResposta = new QPlainTextEdit(respostas);
    WBResposta->setObjectName("WBResposta");
    WBResposta->setReadOnly(true);
    respostas->addTab(WBResposta, "XML Resposta");
    // The whole SOAP reply of the last service or event sent.
    memoRespWS = new QPlainTextEdit(respostas);
    memoRespWS->setObjectName("memoRespWS");
    memoRespWS->setReadOnly(true);
    respostas->addTab(memoRespWS, "Retorno Completo WS");
    // The left and right sides share later changes of width 3 to 2; the sizes 600 and 400 set the
    // same proportion for the start.
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 2);
    divisor->setSizes({600, 400});
    return pagina;
}

QWidget* Tfrmnota::MontarPaginaCertificado(QWidget* Pai) {
    auto* pagina = new QWidget(Pai);
    auto* layout = new QVBoxLayout(pagina);

    auto* bibliotecas = new QGroupBox("Bibliotecas", pagina);
    auto* formBibliotecas = new QFormLayout(bibliotecas);
    const TListaRotulada listas[] = {
        {"SSLLib", "cbSSLLib", &Tfrmnota::cbSSLLib},
        {"CryptLib", "cbCryptLib", &Tfrmnota::cbCryptLib},
        {"HttpLib", "cbHttpLib", &Tfrmnota::cbHttpLib},
        {"XMLSignLib", "cbXmlSignLib", &Tfrmnota::cbXmlSignLib},
    };
    // Holds member pointers, not the lists themselves, so it can be written before the lists
    // exist. They are read through it only in the connect loop, which must therefore stay after
    // the loop that creates them.
    const std::pair<QComboBox * Tfrmnota::*, void (Tfrmnota::*)()> mudancas[] = {
        {&Tfrmnota::cbSSLLib, &Tfrmnota::cbSSLLibChange},
        {&Tfrmnota::cbCryptLib, &Tfrmnota::cbCryptLibChange},
        {&Tfrmnota::cbHttpLib, &Tfrmnota::cbHttpLibChange},
        {&Tfrmnota::cbXmlSignLib, &Tfrmnota::cbXmlSignLibChange},
    };
    // The assignment is itself the argument of addRow: the field is filled first and its new value
    // goes into the form.
    for (const auto& l : listas) formBibliotecas->addRow(Q(l.Rotulo), this->*l.Membro = Lista(l.Nome, bibliotecas));
    // "activated" comes from the user only: lists filled or selected in code run no handler.
    for (const auto& [lista, handler] : mudancas)
        connect(this->*lista, &QComboBox::activated, this, [this, handler] { Executar("Bibliotecas", handler); });
    layout->addWidget(bibliotecas);

    auto* certificado = new QGroupBox("Certificado", pagina);
    auto* formCertificado = new QFormLayout(certificado);
    edtCaminho = Edit("edtCaminho", "", certificado);
    sbtnCaminhoCert = BotaoLateral("sbtnCaminhoCert", "...", "Escolher o arquivo PFX do certificado", certificado);
    formCertificado->addRow("Caminho", ComBotoes(edtCaminho, {sbtnCaminhoCert}, certificado));
    edtSenha = Edit("edtSenha", "", certificado);
    // Must follow the creation of edtSenha, since it works on the control. Only the display
    // changes: text() still returns what was typed.
    Mascarar(edtSenha, '*');
    formCertificado->addRow("Senha", edtSenha);
    edtNumSerie = Edit("edtNumSerie", "", certificado);
    sbtnNumSerie = BotaoLateral("sbtnNumSerie", "Listar", "Listar os certificados do repositório", certificado);
    sbtnGetCert = BotaoLateral("sbtnGetCert", "Selecionar", "Selecionar um certificado do repositório", certificado);
    formCertificado->addRow(Q("Número de Série"), ComBotoes(edtNumSerie, {sbtnNumSerie, sbtnGetCert}, certificado));
    edtModuloPKCS11 = Edit("edtModuloPKCS11", "", certificado);
    edtModuloPKCS11->setPlaceholderText(Q("vazio: os módulos registrados no sistema (p11-kit)"));
    edtModuloPKCS11->setToolTip(
        Q("Módulo PKCS#11 do token ou cartão A3, por exemplo "
          "/usr/lib/x86_64-linux-gnu/opensc-pkcs11.so. O PIN do cartão vai no campo Senha."));
    formCertificado->addRow(Q("Módulo PKCS#11 (A3)"), edtModuloPKCS11);
    btnImportarPFX = new QPushButton(Q("Importar PFX..."), certificado);
    btnImportarPFX->setObjectName("btnImportarPFX");
    btnImportarPFX->setToolTip(Q("Guardar um certificado A1 (arquivo PFX) na pasta de certificados do programa"));
    connect(btnImportarPFX, &QPushButton::clicked, this,
            [this] { Executar("Certificado", &Tfrmnota::btnImportarPFXClick); });
    formCertificado->addRow("", btnImportarPFX);
    // Unlike the table of list handlers above, this one copies the button pointers at once, so it
    // has to come after the three side buttons are created.
    const std::pair<QToolButton*, void (Tfrmnota::*)()> botoes[] = {
        {sbtnCaminhoCert, &Tfrmnota::sbtnCaminhoCertClick},
        {sbtnNumSerie, &Tfrmnota::sbtnNumSerieClick},
        {sbtnGetCert, &Tfrmnota::sbtnGetCertClick},
    };
    for (const auto& [botao, handler] : botoes)
        connect(botao, &QToolButton::clicked, this, [this, handler] { Executar("Certificado", handler); });
    layout->addWidget(certificado);
    layout->addStretch();
    return pagina;
}

QWidget* Tfrmnota::MontarPaginaGeral(QWidget* Pai) {
    auto* pagina = new QWidget(Pai);
    auto* form = new QFormLayout(pagina);
    const TCaixaMarcar caixas[] = {
        {"Atualizar XML", "cbxAtualizarXML", &Tfrmnota::cbxAtualizarXML},
        {"Exibir Erro Schema", "cbxExibirErroSchema", &Tfrmnota::cbxExibirErroSchema},
        {"Retirar Acentos dos XMLs enviados", "cbxRetirarAcentos", &Tfrmnota::cbxRetirarAcentos},
    };
    // The check box carries its own text, so it takes the whole row of the form without a label.
    for (const auto& c : caixas) form->addRow(this->*c.Membro = Caixa(c.Nome, c.Texto, pagina));
    edtFormatoAlerta = Edit("edtFormatoAlerta", "", pagina);
    form->addRow("Formato Alerta", edtFormatoAlerta);
    const TListaRotulada listas[] = {
        {"Forma de Emissão", "cbFormaEmissao", &Tfrmnota::cbFormaEmissao},
        {"Modelo Documento Fiscal", "cbModeloDF", &Tfrmnota::cbModeloDF},
        {"Versão Documento Fiscal", "cbVersaoDF", &Tfrmnota::cbVersaoDF},
    };
    for (const auto& l : listas) form->addRow(Q(l.Rotulo), this->*l.Membro = Lista(l.Nome, pagina));
    ckSalvar = Caixa("ckSalvar", "Salvar Arquivos de Envio e Resposta", pagina);
    form->addRow(ckSalvar);
    edtPathLogs = Edit("edtPathLogs", "", pagina);
    sbtnPathSalvar = BotaoLateral("sbtnPathSalvar", "...", "Pasta dos arquivos de envio e resposta", pagina);
    form->addRow(ComBotoes(edtPathLogs, {sbtnPathSalvar}, pagina));
    edtPathSchemas = Edit("edtPathSchemas", "", pagina);
    spPathSchemas = BotaoLateral("spPathSchemas", "...", "Pasta dos arquivos XSD", pagina);
    // The caption has a row of its own above the edit, which leaves the full width for a long
    // folder path.
    form->addRow(new QLabel(Q("Diretórios com os arquivos XSD(Schemas)"), pagina));
    form->addRow(ComBotoes(edtPathSchemas, {spPathSchemas}, pagina));
    editcopias = Edit("editcopias", "", pagina);
    form->addRow("Nuemro de Copias", editcopias);
    return pagina;
}

QWidget* Tfrmnota::MontarPaginaWebService(QWidget* Pai) {
    auto* pagina = new QWidget(Pai);
    auto* grade = new QGridLayout(pagina);
    auto* formUF = new QFormLayout;
    cbUF = Lista("cbUF", pagina);
    for (const std::string& uf : SiglasUF()) cbUF->addItem(QString::fromStdString(uf));
    // Qt selects the first item added to an empty list, so without this line the first state would
    // look chosen by the user. It must come after the loop that fills the list.
    cbUF->setCurrentIndex(-1);
    formUF->addRow("Selecione UF do Emitente:", cbUF);
    grade->addLayout(formUF, 0, 0);
    rgTipoAmb = new TRadioGroup("Selecione o Ambiente de Destino", {Q("Produção"), Q("Homologação")}, pagina);
    rgTipoAmb->setObjectName("rgTipoAmb");
    grade->addWidget(rgTipoAmb, 1, 0);

    auto* colunaCaixas = new QVBoxLayout;
    const TCaixaMarcar caixas[] = {
        {"Visualizar Mensagem", "cbxVisualizar", &Tfrmnota::cbxVisualizar},
        {"Salvar envelope SOAP", "cbxSalvarSOAP", &Tfrmnota::cbxSalvarSOAP},
        {"Ajustar Automaticamente prop. \"Aguardar\"", "cbxAjustarAut", &Tfrmnota::cbxAjustarAut},
    };
    for (const auto& c : caixas) colunaCaixas->addWidget(this->*c.Membro = Caixa(c.Nome, c.Texto, pagina));
    colunaCaixas->addStretch();
    // Spans grid rows 0 and 1, so the check boxes stand beside both the state list and the
    // environment group.
    grade->addLayout(colunaCaixas, 0, 1, 2, 1);

    auto* retorno = new QGroupBox("Retorno de Envio", pagina);
    auto* linhaRetorno = new QHBoxLayout(retorno);
    const TEditRotulado edits[] = {
        {"Aguardar", "edtAguardar", &Tfrmnota::edtAguardar,
         "Aguardar quantos segundos para primeira consulta de retorno de envio"},
        {"Tentativas", "edtTentativas", &Tfrmnota::edtTentativas},
        {"Intervalo", "edtIntervalo", &Tfrmnota::edtIntervalo},
    };
    for (const auto& e : edits) {
        auto* edit = this->*e.Membro = Edit(e.Nome, "", retorno);
        // Only "Aguardar" has a hint in the table; the other two rows leave it null and skip this
        // call.
        if (e.Dica) edit->setToolTip(Q(e.Dica));
        linhaRetorno->addWidget(new QLabel(Q(e.Rotulo), retorno));
        linhaRetorno->addWidget(edit);
    }
    grade->addWidget(retorno, 2, 0, 1, 2);

    auto* form = new QFormLayout;
    seTimeOut = new QSpinBox(pagina);
    seTimeOut->setObjectName("seTimeOut");
    // The spin box starts at 1000, because its default of 0 is raised to the minimum. A value set
    // from code is clamped the same way: 500 becomes 1000.
    seTimeOut->setRange(1000, 999999);
    seTimeOut->setSingleStep(10);
    form->addRow("TimeOut", seTimeOut);
    const TListaRotulada listas[] = {
        {"SSLType NFE", "cbSSLType", &Tfrmnota::cbSSLType, DicaSSLType},
        {"SSLType MDF", "cbSSLTypemdfe", &Tfrmnota::cbSSLTypemdfe, DicaSSLType},
    };
    for (const auto& l : listas) {
        auto* lista = this->*l.Membro = Lista(l.Nome, pagina);
        // No null test here, as both rows of this table give a hint; a row added without one would
        // need the test used for the edits above.
        lista->setToolTip(Q(l.Dica));
        // Both lists run the same handler, which is not told which of them changed. As "activated"
        // follows a user's choice only, selecting an item from code does not run it.
        connect(lista, &QComboBox::activated, this, [this] { Executar("SSLType", &Tfrmnota::cbSSLTypeChange); });
        form->addRow(Q(l.Rotulo), lista);
    }
    edtArquivosCA = Edit("edtArquivosCA", "", pagina);
    edtArquivosCA->setToolTip(
        Q("Arquivos ou pastas de certificados das autoridades certificadoras dos servidores "
          "(ICP-Brasil), separados por \";\""));
    form->addRow("Autoridades (CA):", edtArquivosCA);
    grade->addLayout(form, 3, 0, 1, 2);
    // Row 4 holds nothing and takes the spare height, which keeps rows 0 to 3 together at the top.
    grade->setRowStretch(4, 1);
    return pagina;
}

QWidget* Tfrmnota::MontarPaginaDocumentoAuxiliar(QWidget* Pai) {
    auto* pagina = new QWidget(Pai);
    auto* layout = new QVBoxLayout(pagina);
    rgTipoDACTE = new TRadioGroup("DACTE", {"Retrato", "Paisagem"}, pagina);
    rgTipoDACTE->setObjectName("rgTipoDACTE");
    layout->addWidget(rgTipoDACTE);
    auto* form = new QFormLayout;
    edtLogoMarca = Edit("edtLogoMarca", "", pagina);
    sbtnLogoMarca = BotaoLateral("sbtnLogoMarca", "...", "Escolher a imagem do logo", pagina);
    connect(sbtnLogoMarca, &QToolButton::clicked, this,
            [this] { Executar("Logo Marca", &Tfrmnota::sbtnLogoMarcaClick); });
    form->addRow("Logo Marca", ComBotoes(edtLogoMarca, {sbtnLogoMarca}, pagina));
    layout->addLayout(form);
    layout->addStretch();
    return pagina;
}

QWidget* Tfrmnota::MontarPaginaEmail(QWidget* Pai) {
    auto* pagina = new QWidget(Pai);
    auto* grade = new QGridLayout(pagina);
    const TEditRotulado edits[] = {
        {"Servidor SMTP:", "edtHost", &Tfrmnota::edtHost},
        {"Porta:", "edtPort", &Tfrmnota::edtPort},
        {"Usuário:", "edtUser", &Tfrmnota::edtUser},
        {"Senha:", "edtPassword", &Tfrmnota::edtPassword},
    };
    // The next free grid row, advanced by the last control placed in each row. The four edits take
    // rows 0 to 3 and leave it at 4.
    int linha = 0;
    for (const auto& e : edits) {
        grade->addWidget(new QLabel(Q(e.Rotulo), pagina), linha, 0);
        grade->addWidget(this->*e.Membro = Edit(e.Nome, "", pagina), linha++, 1);
    }
    // The password edit exists only after the loop. Its mask character is '@', unlike the '*' of
    // the certificate password.
    Mascarar(edtPassword, '@');
    chkMostraSenha = Caixa("chkMostraSenha", "Mostrar?", pagina);
    // Row 4 - 1 = 3 is the password's row, which holds only while "Senha:" is the last entry of
    // the table. An edit added after it would pull this check box down to its own row.
    grade->addWidget(chkMostraSenha, linha - 1, 2);

    auto* seguranca = new QHBoxLayout;
    chkTLS = Caixa("chkTLS", "TLS", pagina);
    chkSSL = Caixa("chkSSL", "SSL", pagina);
    // "SSL" and "TLS" only re-apply the password mask.
    for (QCheckBox* c : {chkMostraSenha, chkTLS, chkSSL}) {
        // "clicked" comes from the user's click and not from setChecked, so setting these boxes
        // from code does not run the handler.
        connect(c, &QCheckBox::clicked, this, [this] { Executar("Mostrar?", &Tfrmnota::chkMostraSenhaClick); });
        // chkMostraSenha already has its place beside the password; adding it here too would put
        // it into a second layout.
        if (c != chkMostraSenha) seguranca->addWidget(c);
    }
    seguranca->addStretch();
    grade->addLayout(seguranca, linha++, 1);

    const TListaRotulada listas[] = {
        {"Codificação da mensagem:", "cbbDefaultCharset", &Tfrmnota::cbbDefaultCharset},
        {"Codificação do programa:", "cbbIdeCharSet", &Tfrmnota::cbbIdeCharSet},
    };
    for (const auto& l : listas) {
        grade->addWidget(new QLabel(Q(l.Rotulo), pagina), linha, 0);
        // The label above uses the same row without advancing it; only this call moves on, so the
        // two lists land in rows 5 and 6.
        grade->addWidget(this->*l.Membro = Lista(l.Nome, pagina), linha++, 1);
    }
    chkrecebecopia = Caixa("chkrecebecopia", "Receber uma copia", pagina);
    grade->addWidget(chkrecebecopia, linha++, 1);
    cbUsarThread = Caixa("cbUsarThread", "Usar thread", pagina);
    grade->addWidget(cbUsarThread, linha++, 1);
    grade->setColumnStretch(1, 1);
    // By now linha is 9, the first row after "Usar thread" in row 8. Rows added above shift it
    // along, so the empty stretch stays last.
    grade->setRowStretch(linha, 1);
    return pagina;
}
