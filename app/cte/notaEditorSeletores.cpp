#include <QComboBox>
#include <QProgressBar>

#include "app/base/ArquivosEstacao.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/base/SeletoresCte.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/rtl/TextUtil.h"

// The CT-e editor's pickers (client, carrier, contact, city) and the loader of a processed CT-e file.

void Tfrmnota::BitBtn1Click() {
    TDataSet& nota = modulo_.DataSet("tblnota");
    RegistrarAcao("Editando CTE ", nota.Active() ? nota.FieldByName("NotaFiscal").AsString() : std::string());
    const TIniEstacao ini(TArquivoEstacao::Nota);
    regime = ini.Ler(chave::TIPONOTA, regime);
    const TTaxasCliente taxas{ini.Ler(chave::ICMSREG), ini.Ler(chave::PISREG), ini.Ler(chave::CONFINSREG)};
    if (regime == "PRESUMIDO")
        Seletores().ClientesPresumido->Mostrar(EdicaoCte(), taxas);
    else if (regime == "SIMPLES")
        Seletores().Clientes->Mostrar(EdicaoCte(), "CLI", taxas);
}

TEdicaoCte Tfrmnota::EdicaoCte() {
    return {*this,
            modulo_.DataSet("tblnota"),
            modulo_.DataSet("tblitensnota"),
            cMunIni1,
            xmun1,
            ufmun1,
            codmunnormal,
            cidadenormal,
            ufnormal,
            codestnormal,
            IDestrangeiro,
            [this](const std::string& Natureza) { combobox1->setEditText(QString::fromStdString(Natureza)); },
            [this](const std::string& Acao, const std::string& Numero) { RegistrarAcao(Acao, Numero); },
            [this](const std::string& Classe) { return Janela(Classe); }};
}

void Tfrmnota::BitBtn32Click() { Seletores().Transportador->Mostrar(EdicaoCte(), ""); }

void Tfrmnota::BitBtn36Click() { Seletores().Contato->Mostrar(EdicaoCte()); }

// The values of an earlier pick or save left in cMunIni1, xmun1 and ufmun1 are written too when the lookup
// closes without a pick.
void Tfrmnota::BitBtn68Click() {
    TDataSet& nota = modulo_.DataSet("tblnota");
    nota.Open();
    const auto campo = [&](const char* Nome) { return nota.FieldByName(Nome).AsString(); };
    codmunnormal = campo("Codcidade");
    cidadenormal = campo("Municipio");
    ufnormal = campo("Uf");
    codestnormal = campo("Codest");
    Seletores().Cidade->MostrarModal(EdicaoCte());
    if (nota.IsEmpty()) return;
    nota.Edit();
    if (!cMunIni1.empty()) {
        nota.FieldByName("Codcidade").SetAsString(cMunIni1);
        nota.FieldByName("Codest").SetAsString(Utf8Prefixo(cMunIni1, 2));
    }
    if (!xmun1.empty()) nota.FieldByName("Municipio").SetAsString(xmun1);
    if (!ufmun1.empty()) nota.FieldByName("Uf").SetAsString(ufmun1);
}

// A file without the authorization protocol changes nothing: marking the record as sent with an empty key and
// protocol would hide that it never was.
void Tfrmnota::BitBtn48Click() {
    Gauge1->setValue(1);
    TDataSet& nota = modulo_.DataSet("tblnota");
    nota.Open();
    modulo_.DataSet("tblitensnota").Open();
    const std::string pasta = PastasEmpresa(CampoEmpresa("Nome")).CTe;
    Gauge1->setValue(2);
    const std::optional<std::string> arquivo = Prompter().AbrirArquivo(
        "Selecione a CTE", pasta,
        "Arquivos cte (*-cte.XML)|*-cte.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*", "");
    if (!arquivo) return;

    cte::TConhecimentos& lista = ROZuCTe1().Conhecimentos();
    lista.Clear();
    if (!lista.LoadFromFile(*arquivo, false)) throw EROZuException("Nenhum CT-e foi lido de " + *arquivo);
    Gauge1->setValue(3);
    const std::string chave = lista.Items(0).CTe.procCTe.chCTe;
    const std::string protocolo = lista.Items(0).CTe.procCTe.nProt;
    lista.Clear();
    if (protocolo.empty()) {
        Prompter().Mensagem("O arquivo " + *arquivo +
                            " não tem o protocolo de autorização do CT-e; o registro não foi alterado.");
        return;
    }
    nota.Edit();
    nota.FieldByName("Chave_acesso").SetAsString(chave);
    nota.FieldByName("Protocolo").SetAsString(protocolo);
    nota.FieldByName("Enviada").SetAsString("1");
    try {
        nota.Post();
    } catch (const std::exception&) {
        nota.Cancel();
    }
    // Read again on the same record, which stays the one shown and edited.
    nota.Refresh();
    nota.Edit();
}
