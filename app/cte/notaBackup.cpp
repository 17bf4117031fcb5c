/*
 * Builds the maintenance page and runs its two jobs. The page lists the mounted volumes that can
 * be written to, and the backup reads its target from that list's current item, not from the text
 * shown. Both jobs gather their parameters from the form and the data module first, hand the work
 * to ExecutarEmSegundoPlano, and then write the outcome to the shared read-only memo. A job that
 * cannot go on throws EROZuException, so the closing message appears only on success.
 */
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStorageInfo>

#include "app/base/FabricaControles.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/base/SegundoPlano.h"
#include "app/base/TextoQt.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "app/manutencao/CopiaSeguranca.h"
#include "app/manutencao/FerramentasMariaDB.h"
#include "platform/rtl/Excecoes.h"

// The maintenance tools of the settings tab: the backup onto a drive and the table check and repair.

namespace {}  // namespace

// Pai owns the page, and the page owns its controls. The member pointers set here are used by the
// handlers, so this must run before any of them.
QWidget* Tfrmnota::MontarManutencao(QWidget* Pai) {
    using namespace controles;
    auto* pagina = new QWidget(Pai);
    auto* grade = new QGridLayout(pagina);
    DriveComboBox1 = Lista("DriveComboBox1", pagina);
    DriveComboBox1->setMinimumWidth(320);
    auto* atualizar = Botao("btnAtualizarUnidades", "Atualizar", pagina);
    BitBtn72 = Botao("BitBtn72", "Copia de Seg no Pendrive", pagina);
    BitBtn44 = Botao("BitBtn44", "Reparar Tabelas", pagina);
    MemoManutencao = new QPlainTextEdit(pagina);
    MemoManutencao->setObjectName("MemoManutencao");
    MemoManutencao->setReadOnly(true);
    grade->addWidget(new QLabel("Unidade:", pagina), 0, 0);
    grade->addWidget(DriveComboBox1, 0, 1);
    grade->addWidget(atualizar, 0, 2);
    grade->addWidget(BitBtn72, 0, 3);
    grade->addWidget(BitBtn44, 1, 3);
    grade->addWidget(MontarLimpezaArquivos(pagina), 1, 0, 1, 3);  // file cleanup of the CT-e folder
    grade->addWidget(MemoManutencao, 2, 0, 1, 4);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(2, 1);
    connect(atualizar, &QPushButton::clicked, this, [this] { PreencherUnidades(); });
    connect(BitBtn72, &QPushButton::clicked, this,
            [this] { Executar("Copia de Seg no Pendrive", &Tfrmnota::BitBtn72Click); });
    connect(BitBtn44, &QPushButton::clicked, this, [this] { Executar("Reparar Tabelas", &Tfrmnota::BitBtn44Click); });
    // Needs DriveComboBox1 to exist already. Later changes of drives show only after a click on
    // the refresh button.
    PreencherUnidades();
    return pagina;
}

// Pseudo and read-only file systems are not offered; the folder of each volume goes with its item.
void Tfrmnota::PreencherUnidades() {
    // Clearing drops the current choice; the first volume added afterwards becomes the current
    // one.
    DriveComboBox1->clear();
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady() || v.isReadOnly()) continue;
        // A volume without a label reports its root path as its name, so the file system type
        // stands in: "/media/usb" on vfat shows as "/media/usb [vfat]".
        const QString nome = v.displayName() == v.rootPath() ? QString::fromUtf8(v.fileSystemType()) : v.displayName();
        DriveComboBox1->addItem(v.rootPath() + " [" + nome + "]", v.rootPath());
    }
}

void Tfrmnota::BitBtn72Click() {
    TPedidoCopia pedido;
    // With no item in the list, currentData is an invalid value and turns into an empty string,
    // which the next check refuses.
    pedido.Unidade = DriveComboBox1->currentData().toString().toStdString();
    if (pedido.Unidade.empty()) throw EROZuException("Escolha a unidade que recebe a cópia.");
    pedido.Empresa = BancoEmpresa();
    // The name is checked before PastasEmpresa derives a folder from it.
    ValidarNomeEmpresa(pedido.Empresa);
    pedido.PastaEmpresa = PastasEmpresa(pedido.Empresa).Empresa;
    pedido.Conexao = modulo_.zconection_talvi.Parametros();
    pedido.BancoEmpresa = pedido.Conexao.Banco;
    // Only the database name comes from this second connection; Conexao keeps the parameters of
    // zconection_talvi.
    pedido.BancoEmpresas = modulo_.zconection_talviemp.Parametros().Banco;
    pedido.Data = Date();

    TResumoCopia resumo;
    MemoManutencao->appendPlainText("Copia de Seg no Pendrive: " + Q(pedido.Unidade));
    // The work captures pedido and resumo by reference, and resumo is read right after, so this
    // relies on the call returning only once the work has ended.
    ExecutarEmSegundoPlano(
        this, "Copia de Seg no Pendrive",
        [&](const TPassoSegundoPlano& Passo) { resumo = ExecutarCopiaSeguranca(pedido, Passo); },
        [this](const std::string& Passo) { MemoManutencao->appendPlainText(Q(Passo)); });
    const std::string texto = TextoResumoCopia(resumo);
    MemoManutencao->appendPlainText(Q(texto));
    Prompter().Mensagem(texto);
}

void Tfrmnota::BitBtn44Click() {
    // Held by value, so the work uses this copy and does not reach into modulo_.
    const TParametrosConexao conexao = modulo_.zconection_talvi.Parametros();
    TResultadoProcesso resultado;
    MemoManutencao->appendPlainText(QString::fromUtf8("Reparar Tabelas: ") + Q(conexao.Servidor()));
    ExecutarEmSegundoPlano(this, "Reparar Tabelas",
                           [&](const TPassoSegundoPlano& Passo) {
                               Passo("Verificando as tabelas de " + conexao.Servidor());
                               resultado = VerificarERepararTabelas(conexao);
                           },
                           {});
    // Shown before the exit code is tested, because the error text sends the reader to this
    // output.
    MemoManutencao->appendPlainText(Q(resultado.Saida));
    if (resultado.Codigo != 0)
        throw EROZuException("mariadb-check terminou com o código " + std::to_string(resultado.Codigo) +
                             "; veja a saída na página Manutenção.");
    Prompter().Mensagem("Tabelas verificadas e reparadas.");
}
