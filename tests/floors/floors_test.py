#!/usr/bin/env python3
"""Each floor rule of floors.py, shown to hold and to bite on one include line per case."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import floors  # noqa: E402

QT_MODULES = {"QString": "Core", "QtCore": "Core", "QPainter": "Gui", "QSqlQuery": "Sql", "QWidget": "Widgets",
              "qwidget.h": "Widgets", "QPrinter": "PrintSupport", "QWebEngineView": "WebEngineWidgets"}

# The files a relative quoted include may find; any other quoted name is an outside header.
FILES = {"fiscal/xml/DateTime.h"}

# (including file, include line, text of the broken rule or None when the include is allowed)
CASES = (
    # Floors: down is allowed, up and sideways are not.
    ("fiscal/dfe/ROZuDFe.cpp", '#include "fiscal/xml/pcnGerador.h"', None),
    ("fiscal/cte/pcteCTeW.cpp", '#include "platform/rtl/TextUtil.h"', None),
    ("platform/ini/IniFiles.h", '#include "fiscal/xml/DateTime.h"', "platform/ini may not include fiscal/xml, a higher floor"),
    ("platform/ini/IniFiles.cpp", '#include "../../fiscal/xml/DateTime.h"', "a higher floor"),
    ("platform/rtl/Arquivos.cpp", '#include "platform/ini/IniFiles.h"', "a higher floor"),
    ("fiscal/xml/pcnLeitor.cpp", '  #  include "fiscal/dfe/ROZuDFe.h"', "a higher floor"),
    ("fiscal/cte/pcteCTe.h", '#include "fiscal/nfe/pcnNFe.h"', "a folder on its own floor"),
    ("platform/http/HttpCurl.cpp", '#include "platform/certstore/PFX.h"', "a folder on its own floor"),
    ("fiscal/print/base/Base.h", '#include "fiscal/print/Dacte.h"', "a higher floor"),
    ("fiscal/print/Dacte.cpp", '#include "fiscal/print/base/Base.h"', None),
    ("platform/report/printer/Preview.cpp", '#include "platform/report/Banda.h"', None),
    ("fiscal/startup/Inicializacao.cpp", '#include "fiscal/cte/pcteConversaoCTe.h"', None),
    # The program's floors: data, base, maintenance, the window families, the composition root.
    ("app/dados/module.cpp", '#include "app/base/Prompter.h"', "app/dados may not include app/base, a higher floor"),
    ("app/base/TarefaFiscal.cpp", '#include "app/cte/Outra.h"', "app/base may not include app/cte, a higher floor"),
    ("app/manutencao/CopiaSeguranca.cpp", '#include "app/base/PastasEmpresa.h"', None),
    ("app/registries/Clientes.cpp", '#include "app/base/SeletoresCte.h"', None),
    ("app/cte/importacao/ImportacaoCTe.cpp", '#include "app/cte/registro/TotaisCTe.h"', None),
    ("app/Programa.cpp", '#include "app/mdfe/Manifesto.h"', None),
    # The window families meet only through app/base.
    ("app/mdfe/Manifesto.cpp", '#include "app/registries/Cadastro.h"', "a folder on its own floor"),
    ("app/cte/notaEditor.cpp", '#include "app/backoffice/JanelasRetaguarda.h"', "a folder on its own floor"),
    # The back office's families meet only through its shared folder; only the back office reaches them.
    ("app/backoffice/sintegra/SINTEGRA.cpp", '#include "app/backoffice/financeiro/LANCA1.h"',
     "app/backoffice/sintegra may not include app/backoffice/financeiro, a folder on its own floor"),
    ("app/backoffice/relatorios/RELNOTAS.cpp", '#include "app/backoffice/comum/FCalculadora.h"', None),
    ("app/backoffice/comum/FCalculadora.cpp", '#include "app/backoffice/seletores/Paises.h"', "a higher floor"),
    ("app/backoffice/JanelasRetaguarda.cpp", '#include "app/backoffice/financeiro/LANCA1.h"', None),
    ("app/cte/notaEditor.cpp", '#include "app/backoffice/financeiro/LANCA1.h"',
     "app/backoffice/financeiro may be included only by app/backoffice"),
    ("app/mdfe/Manifesto.cpp", '#include "app/backoffice/comum/MoedaRetaguarda.h"', "may be included only by"),
    # The main window's header: its own files and the program's start-up only.
    ("app/cte/notaEditor.cpp", '#include "app/cte/nota.h"', None),
    ("app/Programa.cpp", '#include "app/cte/nota.h"', None),
    ("app/cte/correcao/correcao.cpp", '#include "app/cte/nota.h"', "app/cte/nota.h may be included only by"),
    ("app/mdfe/Manifesto.cpp", '#include "app/cte/nota.h"', "app/cte/nota.h may be included only by"),
    # No widgets in the data module nor in the record's work.
    ("app/cte/registro/TotaisCTe.cpp", "#include <QWidget>", "Qt widgets only in"),
    ("app/cte/registro/TotaisCTe.cpp", "#include <QString>", None),
    ("app/dados/module.cpp", "#include <QWidget>", "Qt widgets only in"),
    # The lookups serve the windows only.
    ("fiscal/cte/pcteCTeR.cpp", '#include "fiscal/lookup/Cep.h"', "fiscal/lookup may be included only by app"),
    ("app/registries/Cadastro.cpp", '#include "fiscal/lookup/Cep.h"', None),
    # Folders off the floors.
    ("fiscal/dfe/ROZuDFe.cpp", '#include "tests/support/TestPaths.h"', "is on no floor"),
    ("fiscal/outra/Coisa.cpp", "#include <string>", "its folder is on no floor"),
    # Qt, its widget modules and WebEngine.
    ("platform/db/Dataset.cpp", "#include <QSqlQuery>", None),
    ("fiscal/print/Dacte.cpp", "#include <QtGui/QPainter>", None),
    ("fiscal/print/base/Base.cpp", "#include <QString>", "Qt only in"),
    ("fiscal/print/base/Base.cpp", "#include <qrencode.h>", None),
    ("fiscal/cte/pcteCTe.cpp", "#include <QtCore>", "Qt only in"),
    ("platform/report/Relatorio.cpp", "#include <QPrinter>", "Qt widgets only in"),
    ("platform/report/printer/Impressora.cpp", "#include <QPrinter>", None),
    ("fiscal/print/Dacte.cpp", "#include <qwidget.h>", "Qt widgets only in"),
    ("app/Principal.cpp", "#include <QWidget>", None),
    ("app/Principal.cpp", "#include <QWebEngineView>", "Qt WebEngine only in app/registries"),
    ("app/registries/Navegador.cpp", "#include <QtWebEngineWidgets/QWebEngineView>", None),
    # curl, OpenSSL and libxml2 in their own units.
    ("platform/http/HttpCurl.cpp", "#include <curl/curl.h>", None),
    ("fiscal/dfe/ROZuDFeHttpCurl.cpp", "#include <curl/curl.h>", "curl only in platform/http"),
    ("platform/certstore/PFX.h", "#include <openssl/x509.h>", None),
    ("platform/rtl/Codificacao.cpp", "#include <openssl/evp.h>", None),
    ("platform/rtl/Compactacao.cpp", "#include <openssl/evp.h>", "OpenSSL only in"),
    ("fiscal/dfe/ROZuDFeOpenSSLStore.cpp", "#include <openssl/pkcs12.h>", None),
    ("fiscal/dfe/ROZuDFeSSLXmlSignLibXml2.cpp", "#include <openssl/evp.h>", None),
    ("fiscal/dfe/ROZuDFeHttpOpenSSL.cpp", "#include <openssl/crypto.h>", None),
    ("fiscal/dfe/ROZuDFeSSL.cpp", "#include <openssl/evp.h>", "OpenSSL only in"),
    ("fiscal/dfe/ROZuDFeSSLXmlSignLibXml2.cpp", "#include <libxml/c14n.h>", None),
    ("fiscal/dfe/XmlExterno.cpp", "#include <libxml/parser.h>", None),
    ("fiscal/dfe/ROZuDFeOpenSSL.cpp", "#include <libxml/parser.h>", "libxml2 only in"),
    ("fiscal/xml/pcnLeitor.cpp", '#include "libxml/parser.h"', "libxml2 only in"),
    # libzip in the runtime's zip unit alone.
    ("platform/rtl/ArquivoZip.cpp", "#include <zip.h>", None),
    ("app/Copia.cpp", "#include <zip.h>", "libzip only in"),
    # Lines that are no include.
    ("fiscal/xml/pcnLeitor.cpp", "// #include <libxml/parser.h> was dropped", None),
)


class FloorRules(unittest.TestCase):
    def test_each_rule_holds_and_bites(self):
        libs = floors.libraries(QT_MODULES)
        for path, line, broken in CASES:
            with self.subTest(path=path, line=line):
                problems = floors.check_file(path, "\n" + line + "\n", libs, FILES.__contains__, set())
                if broken is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    self.assertIn(broken, problems[0])
                    self.assertTrue(problems[0].startswith(path + ":"), problems[0])

    def test_every_floor_folder_is_on_one_floor(self):
        folders = [f for floor in floors.FLOORS for f in floor]
        self.assertEqual(len(folders), len(set(folders)))
        for folder in list(floors.INCLUDED_ONLY_BY) + [a for v in floors.INCLUDED_ONLY_BY.values() for a in v]:
            self.assertIsNotNone(floors.floor_folder(folder), folder)
        for header in floors.HEADER_INCLUDED_ONLY_BY:
            self.assertIsNotNone(floors.floor_folder(header), header)

    def test_allowances_name_files_that_need_them(self):
        # A tree holding none of the allowed units, and each temporary allowance's file without its library.
        with tempfile.TemporaryDirectory() as root:
            for _, file, _ in floors.TEMPORARY:
                os.makedirs(os.path.dirname(os.path.join(root, file)), exist_ok=True)
                with open(os.path.join(root, file), "w") as f:
                    f.write('#include "platform/rtl/Excecoes.h"\n')
            problems = floors.check_tree(root, qt_headers=root)
        report = "\n".join(problems)
        allowed_files = [(lib.name, pattern) for lib in floors.libraries({}) for pattern in lib.files]
        for name, pattern in allowed_files:
            self.assertIn(f"{name} allowed in {pattern}, which matches no file", report)
        for name, file, _ in floors.TEMPORARY:
            self.assertIn(f"{file} no longer needs its temporary {name} allowance", report)
        self.assertEqual(len(problems), len(allowed_files) + len(floors.TEMPORARY), report)


if __name__ == "__main__":
    unittest.main()
