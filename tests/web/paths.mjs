// Where the web tests find what the build made: the page's folder and
// native nbl-table. scripts/test.sh builds both; NBL_SITE and NBL_TABLE
// point elsewhere when set.
import { fileURLToPath } from 'node:url';
import { resolve } from 'node:path';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));

export const siteDir = process.env.NBL_SITE ?? resolve(root, 'build/web/web/site');
export const nblTable = process.env.NBL_TABLE ?? resolve(root, 'build/test/apps/nbl_table/nbl-table');
export const buildDir = resolve(siteDir, '..');
